/*
 * Draws rewards at random from weighted tables. Configuration is parsed into plain weights, and
 * Gacha::Init turns each table into a GachaBox with running totals, which the draws rely on. A
 * multi-box adds a layer: each of its entries names a table and a range for the number of draws.
 * Drawing leaves the tables unchanged, so draws are independent.
 */
#include "framework/meta/Gacha.h"

#include "framework/core/Utils.h"
#include "framework/meta/ConfigJson.h"
#include "framework/meta/ItemJson.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <limits>

namespace Vornkit {

namespace {
// Uniform in [min, max], both inclusive.
int rangeInclusive(int min, int max) {
    // max + 1 would overflow int at the largest value, so that case passes max unchanged.
    if (max == std::numeric_limits<int>::max()) return engine::Random::range(min, max);
    return engine::Random::range(min, max + 1);
}
} // namespace

void GachaConfigSO::OnLoad() {
    Table.clear();
    if (Boxes.empty()) {
        engine::log::error("GACHA boxes config is empty!");
        return;
    }
    // Table stores positions in Boxes, so any later change to the order or size of Boxes requires
    // another OnLoad.
    for (std::size_t i = 0; i < Boxes.size(); ++i)
        if (!Table.contains(Boxes[i].BoxUID)) Table.emplace(Boxes[i].BoxUID, i);
}

const BoxData* GachaConfigSO::Get(std::string_view uid) const {
    auto it = Table.find(std::string(uid));
    return it == Table.end() ? nullptr : &Boxes[it->second];
}

const GachaMultiBox* GachaConfigSO::GetMultiBox(std::string_view uid) const {
    for (const GachaMultiBox& m : MultiBoxes)
        if (m.UID == uid) return &m;
    return nullptr;
}

std::shared_ptr<GachaConfigSO> GachaConfigSO::FromJson(std::string_view text, std::string& error) {
    return json::parseConfig<GachaConfigSO>(text, error, [](const json::Json& j) {
        auto so = std::make_shared<GachaConfigSO>();
        json::readList(j, "MultiBoxes", so->MultiBoxes, [](const json::Json& e) {
            GachaMultiBox m;
            json::read(e, "UID", m.UID);
            json::readList(e, "GachaBoxes", m.GachaBoxes, json::toItem);
            return m;
        });
        json::readList(j, "Boxes", so->Boxes, [](const json::Json& e) {
            BoxData b;
            json::read(e, "BoxUID", b.BoxUID);
            json::readList(e, "RewardsList", b.RewardsList, [](const json::Json& g) {
                GachaItem gi;
                json::read(g, "Item", gi.Item);
                json::read(g, "Weight", gi.Weight);
                return gi;
            });
            return b;
        });
        // Has to come after Boxes is filled, since the index is built from it.
        so->OnLoad();
        return so;
    });
}

std::shared_ptr<GachaConfigSO> GachaConfigSO::LoadFile(const std::string& path) {
    return json::loadConfigFile<GachaConfigSO>(path);
}

void GachaBox::InitBoxWithData(const BoxData& data) {
    UID = data.BoxUID;
    InnerRewardList.clear();
    long long total = 0;
    for (const GachaItem& g : data.RewardsList) {
        // Weights 10, 30 and 60 become running totals 10, 40 and 100, so an entry's share is the
        // gap to the total before it.
        total += g.Weight;
        // Totals stop at the int maximum; entries added after that point share the same total and
        // cannot be drawn by weight.
        if (total > std::numeric_limits<int>::max()) total = std::numeric_limits<int>::max();
        InnerRewardList.push_back(GachaItem{g.Item, static_cast<int>(total)});
    }
    TotalWeight = static_cast<int>(total);
}

ItemPtr GachaBox::GenerateReward() const {
    if (InnerRewardList.empty()) {
        engine::log::error("Rewards are null!");
        return nullptr;
    }
    // With totals 10, 40 and 100, r lies in 0 to 99: 0 to 9 picks the first entry, 10 to 39 the
    // second, the rest the third. An entry of weight 0 repeats the previous total and is never
    // picked here.
    int r = TotalWeight > 0 ? engine::Random::range(0, TotalWeight) : 0;
    for (const GachaItem& g : InnerRewardList) {
        if (g.Weight > r) {
            // An entry without an item is a draw that yields nothing; OpenBox leaves it out, so
            // its result can be shorter than the amount asked for.
            if (!g.Item) return nullptr;
            return Item::Make(g.Item->Type, g.Item->UID, rangeInclusive(g.Item->Amount, g.Item->MaxAmount),
                              0);
        }
    }
    // Reached when no total exceeds r, for example when all weights are 0; an entry is then picked
    // with equal chance.
    engine::log::error("Couldn't generate reward by weight!");
    const GachaItem& any = InnerRewardList[static_cast<std::size_t>(
        engine::Random::range(0, static_cast<int>(InnerRewardList.size())))];
    return any.Item ? Item::Copy(any.Item) : nullptr;
}

std::vector<ItemPtr> GachaBox::OpenBox(int amount) const {
    std::vector<ItemPtr> out;
    for (int i = 0; i < amount; ++i)
        if (ItemPtr reward = GenerateReward()) out.push_back(reward);
    return out;
}

std::shared_ptr<std::vector<ItemPtr>> GachaBox::GetPossibleRewards() const {
    if (InnerRewardList.empty()) return nullptr;
    auto out = std::make_shared<std::vector<ItemPtr>>();
    for (const GachaItem& g : InnerRewardList) {
        if (!g.Item) continue;
        // Ranges of the same thing merge to their outer bounds: 5 to 10 and 2 to 7 become 2 to 10.
        // Items lacking a Type or UID never match and stay separate.
        if (ItemPtr known = ItemOps::GetFirstWithTypeUID(out.get(), g.Item)) {
            known->Amount = std::min(known->Amount, g.Item->Amount);
            known->MaxAmount = std::max(known->MaxAmount, g.Item->MaxAmount);
        } else {
            // Copied because the widening above would otherwise alter the item shared with the
            // configuration.
            out->push_back(Item::Copy(g.Item));
        }
    }
    return out;
}

void Gacha::Init(const GachaConfigSO* config) {
    // Clearing first makes a repeated Init replace the old tables, and a null config leave none.
    MultiBoxes.clear();
    GachaBoxes.clear();
    if (!config) return;
    MultiBoxes = config->MultiBoxes;
    for (const BoxData& data : config->Boxes) {
        GachaBox box;
        box.InitBoxWithData(data);
        GachaBoxes.push_back(std::move(box));
    }
}

const GachaBox* Gacha::FindBox(std::string_view uid) const {
    for (const GachaBox& b : GachaBoxes)
        if (b.UID == uid) return &b;
    return nullptr;
}

std::shared_ptr<std::vector<ItemPtr>> Gacha::OpenBox(std::string_view uid, int amount) const {
    const GachaBox* box = FindBox(uid);
    if (!box) return nullptr;
    return std::make_shared<std::vector<ItemPtr>>(box->OpenBox(amount));
}

std::vector<ItemPtr> Gacha::OpenMultiBox(std::string_view uid) const {
    std::vector<ItemPtr> out;
    const GachaMultiBox* multi = GetMultiBox(uid);
    if (!multi) return out;
    for (const ItemPtr& entry : multi->GachaBoxes) {
        if (!entry) continue;
        // The upper bound is exclusive here, unlike item quantities: 1 and 4 give 1, 2 or 3 draws.
        int n = engine::Random::range(entry->Amount, entry->MaxAmount);
        if (auto drawn = OpenBox(entry->UID.value_or(""), n))
            out.insert(out.end(), drawn->begin(), drawn->end());
    }
    return out;
}

const GachaMultiBox* Gacha::GetMultiBox(std::string_view uid) const {
    if (uid.empty()) return nullptr;
    for (const GachaMultiBox& m : MultiBoxes)
        if (m.UID == uid) return &m;
    return nullptr;
}

// Null covers both an unknown table and one without entries.
std::shared_ptr<std::vector<ItemPtr>> Gacha::GetPossibleReward(std::string_view uid) const {
    const GachaBox* box = FindBox(uid);
    return box ? box->GetPossibleRewards() : nullptr;
}

} // namespace Vornkit

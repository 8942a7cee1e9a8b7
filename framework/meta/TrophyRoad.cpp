/*
 * Keeps a player's level in step with a trophy count and stores the result. UpdateProgress,
 * SetProgress and Init all end in OnProgressChange, which inverts the requirements curve to find
 * the level, queues rewards, moves the bounds, notifies listeners and saves. The configuration
 * must be attached first, because without one that method returns 0 and nothing is stored.
 * TrophyRoadStatics restores a road from its record or starts a new one, and attaches the
 * configuration in both cases.
 */
#include "framework/meta/TrophyRoad.h"

#include "framework/core/Persistence.h"
#include "framework/core/Utils.h"
#include "framework/meta/ConfigJson.h"
#include "framework/meta/ItemJson.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Vornkit {

// Neighbouring levels share a bound: if f(2) is 40 and f(3) is 90, level 2 gives (40, 90) and
// level 3 begins at 90.
std::pair<int, int> TrophyRoadConfig::GetLevelBounds(int level) const {
    return {RoundToInt(Requirements.Value(static_cast<float>(level))),
            RoundToInt(Requirements.Value(static_cast<float>(level) + 1.f))};
}

TrophyProgress TrophyRoadConfig::GetLevelBoundsVec3(int level) const {
    // The current count is set to the lower bound, which stands for a level just begun.
    auto [lower, upper] = GetLevelBounds(level);
    return {lower, lower, upper};
}

ItemPtr TrophyRoadConfig::GetRewardForLevel(int index) const {
    return ExtensionMethods::GetSafe(Rewards, index);
}

std::shared_ptr<TrophyRoadConfig> TrophyRoadConfig::FromJson(std::string_view text, std::string& error) {
    return json::parseConfig<TrophyRoadConfig>(text, error, [](const json::Json& j) {
        auto so = std::make_shared<TrophyRoadConfig>();
        json::read(j, "SaveKey", so->SaveKey);
        json::readList(j, "Rewards", so->Rewards, json::toItem);
        if (const json::Json* f = json::member(j, "Requirements")) {
            json::read(*f, "A", so->Requirements.A);
            json::read(*f, "B", so->Requirements.B);
            json::read(*f, "C", so->Requirements.C);
        }
        return so;
    });
}

std::shared_ptr<TrophyRoadConfig> TrophyRoadConfig::LoadFile(const std::string& path) {
    return json::loadConfigFile<TrophyRoadConfig>(path);
}

TrophyRoad::TrophyRoad(const TrophyRoad& other)
    : CurrentLevel(other.CurrentLevel), CurrentProgress(other.CurrentProgress),
      UnclaimedReward(other.UnclaimedReward), MyConfig(other.MyConfig) {}

int TrophyRoad::UpdateProgress(int delta) {
    CurrentProgress.y += delta;
    return OnProgressChange();
}

int TrophyRoad::SetProgress(int progress) {
    CurrentProgress.y = progress;
    return OnProgressChange();
}

// Evaluates the present count against the new curve at once and saves under the new SaveKey.
void TrophyRoad::Init(std::shared_ptr<TrophyRoadConfig> config) {
    MyConfig = std::move(config);
    OnProgressChange();
}

// Example with f(L) = 10 * L * L, level 0 and bounds 0 to 10: a count of 45 has a root of about
// 2.12, so the level becomes 2, levels 1 and 2 join the unclaimed list, the bounds become 40 and
// 90, and 2 is returned.
int TrophyRoad::OnProgressChange() {
    if (!MyConfig) return 0;
    float root = MyConfig->Requirements.GetPositiveRootFor(static_cast<float>(CurrentProgress.y));
    int gained = 0;
    // A count below z skips this block, so falling under x leaves the level and its bounds
    // unchanged.
    if (CurrentProgress.y >= CurrentProgress.z) {
        // A root that is not a number (the curve never reaches y) counts as level 0.
        double floored = std::isnan(root) ? 0.0 : std::floor(static_cast<double>(root));
        gained = RoundToInt(floored) - CurrentLevel;
        // Guard against absurd jumps from damaged values: at most a million levels at once.
        gained = std::min(gained, 1'000'000);
        for (int k = 1; k <= gained; ++k) {
            int level = CurrentLevel + k;
            // A level already waiting is not queued twice, and sorting keeps the list in ascending
            // order.
            if (std::find(UnclaimedReward.begin(), UnclaimedReward.end(), level) == UnclaimedReward.end()) {
                UnclaimedReward.push_back(level);
                std::sort(UnclaimedReward.begin(), UnclaimedReward.end());
            }
        }
        // Must come after the loop, which counts up from the old level, and before the bounds are
        // looked up for the new one.
        CurrentLevel += gained;
        auto [lower, upper] = MyConfig->GetLevelBounds(CurrentLevel);
        CurrentProgress.x = lower;
        CurrentProgress.z = upper;
        // Listeners must accept a gain of 0: if f(1) is 10.4, z is rounded to 10, and a count of
        // 10 gets here with a root below 1. They run before the save, so their changes to the road
        // are stored too.
        EventOnTrophyRoadLevel.invoke(CurrentLevel, gained);
    }
    // Saves even without a new level, since the count itself may have changed.
    Save();
    return gained;
}

std::vector<ItemPtr> TrophyRoad::GetUnclaimedRewards() const {
    std::vector<ItemPtr> out;
    for (int level : UnclaimedReward) {
        ItemPtr reward = GetRewardItem(level);
        // An empty item stands in for a level with no configured reward, so results line up with
        // UnclaimedReward by position.
        out.push_back(reward ? Item::Copy(reward) : std::make_shared<Item>());
    }
    return out;
}

ItemPtr TrophyRoad::GetRewardItem(int index) const {
    return MyConfig ? MyConfig->GetRewardForLevel(index) : nullptr;
}

// The index is a level number, not a position in the list. When the result is false, out is null.
bool TrophyRoad::ClaimReward(int index, ItemPtr& out) {
    out = nullptr;
    auto it = std::find(UnclaimedReward.begin(), UnclaimedReward.end(), index);
    if (it == UnclaimedReward.end()) return false;
    UnclaimedReward.erase(it);
    ItemPtr reward = GetRewardItem(index);
    if (!reward) return false;
    out = Item::Copy(reward);
    Save();
    return true;
}

void TrophyRoad::Save() const {
    if (!MyConfig) return;
    // The record written by ToRecordJson leaves out the configuration, which is why Load sets it
    // again.
    Persistence::SaveEncrypted(MyConfig->SaveKey, std::make_shared<TrophyRoad>(*this));
}

std::string ToRecordJson(const TrophyRoadPtr& road) {
    if (!road) return "null";
    json::Json j = json::Json::object();
    j["CurrentLevel"] = road->CurrentLevel;
    json::Json p = json::Json::object();
    p["x"] = road->CurrentProgress.x;
    p["y"] = road->CurrentProgress.y;
    p["z"] = road->CurrentProgress.z;
    j["CurrentProgress"] = std::move(p);
    j["UnclaimedReward"] = road->UnclaimedReward;
    return json::dump(j);
}

// A "null" text succeeds with a null road. The output is assigned last, so a parse error leaves it
// as it was.
bool FromRecordJson(std::string_view text, TrophyRoadPtr& out, std::string& error) {
    try {
        json::Json j = json::parse(text);
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        auto road = std::make_shared<TrophyRoad>();
        json::read(j, "CurrentLevel", road->CurrentLevel);
        if (const json::Json* p = json::member(j, "CurrentProgress"); p && !p->is_null()) {
            json::read(*p, "x", road->CurrentProgress.x);
            json::read(*p, "y", road->CurrentProgress.y);
            json::read(*p, "z", road->CurrentProgress.z);
        }
        json::readList(j, "UnclaimedReward", road->UnclaimedReward,
                       [](const json::Json& e) { return json::toInt(e, "UnclaimedReward"); });
        out = road;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

TrophyRoadPtr TrophyRoadStatics::Load(const std::shared_ptr<TrophyRoadConfig>& config) {
    if (!config) {
        engine::log::error("Something went wrong!");
        return nullptr;
    }
    TrophyRoadPtr road = Persistence::GetEncrypted<TrophyRoadPtr>(config->SaveKey, nullptr);
    if (!IsValid(road.get())) return New(config);
    // Needed before OnProgressChange, which then lets a stored count at or above z gain levels
    // during loading.
    road->MyConfig = config;
    road->OnProgressChange();
    return road;
}

TrophyRoadPtr TrophyRoadStatics::New(const std::shared_ptr<TrophyRoadConfig>& config) {
    if (!config) {
        engine::log::error("Unable to init Trophy road! Please fix it!");
        return nullptr;
    }
    auto road = std::make_shared<TrophyRoad>();
    road->MyConfig = config;
    auto [lower, upper] = config->GetLevelBounds(0);
    // Set before evaluation, because the default z of 0 would send a count of 0 into the level-up
    // block.
    road->CurrentProgress = {lower, 0, upper};
    road->OnProgressChange();
    return road;
}

bool TrophyRoadStatics::IsValid(const TrophyRoad* road) {
    return road && road->CurrentLevel >= 0 && road->CurrentProgress.x >= 0 && road->CurrentProgress.z >= 0;
}

float TrophyRoadStatics::NormalizedProgress(const TrophyProgress& p) {
    // Equal bounds would divide by zero. Otherwise 45 between 40 and 90 gives 0.1; the result is
    // not clamped, so a count below x is negative.
    if (p.z == p.x) return 0.f;
    return static_cast<float>(p.y - p.x) / static_cast<float>(p.z - p.x);
}

} // namespace Vornkit

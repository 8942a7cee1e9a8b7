/*
 * Turns a list of priced items, read from JSON, into a lookup table by UID. FromJson fills the
 * list and the type override first, then calls OnLoad, which applies the override and builds the
 * table that Get searches. List and table share the same entries, so an edit through one shows in
 * the other.
 */
#include "framework/meta/ItemsSO.h"

#include "framework/meta/ConfigJson.h"
#include "framework/meta/ItemJson.h"
#include "platform/core/Log.h"

namespace Vornkit {

void ItemsSO::OnLoad() {
    Table.clear();
    if (WithCost.empty()) {
        engine::log::error("Empty item list!");
        return;
    }
    for (const ItemWithPricePtr& entry : WithCost) {
        if (!entry || !entry->Data) continue;
        if (!OverrideItemsType.empty()) entry->Data->Type = OverrideItemsType;
        // An entry without a UID is filed under the empty text, which Get refuses, so it can be
        // reached through WithCost but not by lookup.
        std::string uid = entry->Data->UID.value_or("");
        if (!Table.contains(uid)) Table.emplace(uid, entry);
    }
}

ItemWithPricePtr ItemsSO::Get(std::string_view uid) const {
    if (uid.empty()) return nullptr;
    auto it = Table.find(std::string(uid));
    return it == Table.end() ? nullptr : it->second;
}

std::shared_ptr<ItemsSO> ItemsSO::FromJson(std::string_view text, std::string& error) {
    return json::parseConfig<ItemsSO>(text, error, [](const json::Json& j) {
        auto so = std::make_shared<ItemsSO>();
        json::readList(j, "WithCost", so->WithCost, [](const json::Json& e) -> ItemWithPricePtr {
            if (e.is_null()) return nullptr;
            auto entry = std::make_shared<ItemWithPrice>();
            json::read(e, "Data", entry->Data);
            json::read(e, "Cost", entry->Cost);
            return entry;
        });
        json::read(j, "OverrideItemsType", so->OverrideItemsType);
        so->OnLoad();
        return so;
    });
}

std::shared_ptr<ItemsSO> ItemsSO::LoadFile(const std::string& path) {
    return json::loadConfigFile<ItemsSO>(path);
}

} // namespace Vornkit

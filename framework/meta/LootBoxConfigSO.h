#pragma once
// Loot-box configuration: the slot layout with the opening limit, the box catalogue and the
// reward tables.
#include "framework/meta/FLootBox.h"
#include "framework/meta/Gacha.h"

#include <memory>
#include <string>
#include <string_view>

namespace Vornkit {

class LootBoxConfigSO {
  public:
    static constexpr const char* SupplyBoxPrefix = "SUPPLY";

    // Per slot an empty UID, a supply box UID or another box UID; and the opening limit.
    FLootBoxStore StoreSettings;
    std::vector<FLootBoxPtr> LootBoxes;
    std::shared_ptr<GachaConfigSO> GACHAData;

    // The first catalogue template whose UID equals `UID` ignoring letter case.
    FLootBoxPtr GetBox(std::string_view UID) const;

    // "GACHAData" is an inline object or the name of a file beside this one.
    static std::shared_ptr<LootBoxConfigSO> FromJson(std::string_view text, std::string& error,
                                                     const std::string& folder = "");
    static std::shared_ptr<LootBoxConfigSO> LoadFile(const std::string& path);
};

} // namespace Vornkit

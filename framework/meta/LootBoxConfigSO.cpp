/*
 * Reads the loot-box configuration from JSON and finds box templates in it by UID. The slot layout
 * and the catalogue go through the same box reader, while the reward tables come either from the
 * JSON itself or from a second file. GetBox hands out the catalogue's own object, so a caller that
 * wants to change a box has to copy it first.
 */
#include "framework/meta/LootBoxConfigSO.h"

#include "framework/meta/ConfigJson.h"
#include "framework/meta/ItemJson.h"

#include <filesystem>

namespace Vornkit {

namespace json {
Json writeBox(const FLootBoxPtr& box);
FLootBoxPtr readBox(const Json& j);
} // namespace json

namespace {
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds the letters A to Z alone, independent of locale: "Supply_A" equals "SUPPLY_a",
        // while other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
} // namespace

FLootBoxPtr LootBoxConfigSO::GetBox(std::string_view uid) const {
    if (uid.empty()) return nullptr;
    for (const FLootBoxPtr& box : LootBoxes)
        if (box && equalsIgnoreCase(box->UID, uid)) return box;
    return nullptr;
}

std::shared_ptr<LootBoxConfigSO> LootBoxConfigSO::FromJson(std::string_view text, std::string& error,
                                                           const std::string& folder) {
    return json::parseConfig<LootBoxConfigSO>(text, error, [&](const json::Json& j) {
        auto so = std::make_shared<LootBoxConfigSO>();
        if (const json::Json* s = json::member(j, "StoreSettings")) {
            json::readList(*s, "Slots", so->StoreSettings.Slots, json::readBox);
            json::read(*s, "SimultaneousOpeningBoxesCount", so->StoreSettings.SimultaneousOpeningBoxesCount);
        }
        json::readList(j, "LootBoxes", so->LootBoxes, json::readBox);
        if (const json::Json* g = json::member(j, "GACHAData")) {
            std::string gachaError;
            if (g->is_string()) {
                // The name is joined to the given folder; with an empty folder it is resolved
                // against the working directory.
                std::filesystem::path path = std::filesystem::path(folder) / g->get<std::string>();
                so->GACHAData = GachaConfigSO::LoadFile(path.string());
                // A named table that cannot be loaded fails the whole configuration, whereas a
                // null or missing member leaves GACHAData null.
                if (!so->GACHAData) json::fail("GACHAData: cannot load " + path.string());
            } else if (!g->is_null()) {
                // GachaConfigSO::FromJson takes text, so the parsed object is written back to text
                // first.
                so->GACHAData = GachaConfigSO::FromJson(json::dump(*g), gachaError);
                if (!so->GACHAData) json::fail("GACHAData: " + gachaError);
            }
        }
        return so;
    });
}

std::shared_ptr<LootBoxConfigSO> LootBoxConfigSO::LoadFile(const std::string& path) {
    return json::loadConfigFile<LootBoxConfigSO>(path);
}

} // namespace Vornkit

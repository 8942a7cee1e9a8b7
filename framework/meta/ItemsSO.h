#pragma once
// The priced-item catalogue: entries with their prices, looked up by UID (first entry wins).
#include "framework/meta/Item.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vornkit {

class ItemsSO {
  public:
    std::vector<ItemWithPricePtr> WithCost;
    // When not empty, forced onto every entry's Data.Type when loaded.
    std::string OverrideItemsType;
    std::map<std::string, ItemWithPricePtr> Table;

    // Builds Table; logs "Empty item list!" for an empty catalogue.
    void OnLoad();
    // The entry, or null for an empty or unknown UID.
    ItemWithPricePtr Get(std::string_view UID) const;

    // {"WithCost": [{"Data": item, "Cost": item or null}], "OverrideItemsType": text}; loaded.
    static std::shared_ptr<ItemsSO> FromJson(std::string_view text, std::string& error);
    static std::shared_ptr<ItemsSO> LoadFile(const std::string& path);
};

} // namespace Vornkit

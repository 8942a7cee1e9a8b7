#pragma once
// The inventory: stored copies of items by Type and UID, with an event on every change.
#include "framework/meta/Item.h"
#include "platform/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vornkit {

class ItemStore {
  public:
    using UIDMap = std::map<std::string, ItemPtr>;
    // Type → (UID → item); absent until the first add.
    std::unique_ptr<std::map<std::string, UIDMap>> Data;
    // (stored item, signed change of Amount, show at once rather than animated)
    engine::Event<const ItemPtr&, int, bool> EventOnItemChanged;

    void Add(const ItemPtr& ItemToAdd, bool bInstant);
    void Add(const std::vector<ItemPtr>* Items, bool bInstant);
    const UIDMap* Get(std::string_view Type) const;
    ItemPtr Get(std::string_view Type, std::string_view UID) const;
    ItemPtr Get(const ItemPtr& I) const;
    bool Has(std::string_view Type, std::string_view UID, int Amount) const;
    bool Has(const ItemPtr& I) const;
    // Remained holds the shortfall on failure and the quantity left on success.
    bool Remove(std::string_view Type, std::string_view UID, int Amount, ItemPtr& Remained, bool bInstant,
                bool bRemoveIfZero);
    bool Remove(const ItemPtr& I, ItemPtr& Remained, bool bInstant, bool bRemoveIfZero);
    void Remove(const std::vector<ItemPtr>* ItemsToRemove, std::vector<ItemPtr>& RemainedItems,
                bool bRemoveIfZero);
    void Clear();
};

} // namespace Vornkit

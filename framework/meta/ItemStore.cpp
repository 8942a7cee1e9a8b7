/*
 * Keeps quantities in a two-level map, Type first and UID second, created by the first Add. Add
 * and Remove change the Amount of the stored item in place and then raise the event, so pointers
 * handed out by Get show later changes. The overloads for items and lists reduce to the versions
 * that take one item or its texts. Clear drops the map without raising the event.
 */
#include "framework/meta/ItemStore.h"

namespace Vornkit {

void ItemStore::Add(const ItemPtr& itemToAdd, bool bInstant) {
    // Items without both texts could never be found again, so they are not stored.
    if (!itemToAdd || !itemToAdd->Type || !itemToAdd->UID || itemToAdd->Type->empty() ||
        itemToAdd->UID->empty())
        return;
    // The store keeps its own copy, so later edits to the caller's item do not reach the stock.
    ItemPtr copy = Item::Copy(itemToAdd);
    if (!Data) Data = std::make_unique<std::map<std::string, UIDMap>>();
    UIDMap& byUid = (*Data)[*copy->Type];
    ItemPtr stored;
    if (auto it = byUid.find(*copy->UID); it != byUid.end()) {
        stored = it->second;
        stored->Amount += copy->Amount;
    } else {
        stored = copy;
        byUid.emplace(*copy->UID, copy);
    }
    // The event carries the change, not the total: adding 3 to a stored 5 sends the item holding 8
    // together with 3.
    EventOnItemChanged.invoke(stored, copy->Amount, bInstant);
}

void ItemStore::Add(const std::vector<ItemPtr>* items, bool bInstant) {
    if (!items) return;
    for (const ItemPtr& i : *items)
        Add(i, bInstant);
}

const ItemStore::UIDMap* ItemStore::Get(std::string_view type) const {
    if (type.empty() || !Data) return nullptr;
    auto it = Data->find(std::string(type));
    return it == Data->end() ? nullptr : &it->second;
}

ItemPtr ItemStore::Get(std::string_view type, std::string_view uid) const {
    if (uid.empty()) return nullptr;
    const UIDMap* byUid = Get(type);
    if (!byUid) return nullptr;
    auto it = byUid->find(std::string(uid));
    return it == byUid->end() ? nullptr : it->second;
}

ItemPtr ItemStore::Get(const ItemPtr& i) const {
    return i ? Get(i->Type.value_or(""), i->UID.value_or("")) : nullptr;
}

bool ItemStore::Has(std::string_view type, std::string_view uid, int amount) const {
    ItemPtr stored = Get(type, uid);
    return stored && stored->Amount >= amount;
}

bool ItemStore::Has(const ItemPtr& i) const {
    return i && Has(i->Type.value_or(""), i->UID.value_or(""), i->Amount);
}

bool ItemStore::Remove(std::string_view type, std::string_view uid, int amount, ItemPtr& remained,
                       bool bInstant, bool bRemoveIfZero) {
    remained = Item::Make(std::string(type), std::string(uid), amount, 0);
    ItemPtr stored = Get(type, uid);
    if (!stored) return false;
    if (stored->Amount < amount) {
        // With 3 stored and 5 asked for, Remained becomes 2 and the stock stays at 3: a removal is
        // done in full or not at all.
        remained->Amount = amount - stored->Amount;
        return false;
    }
    stored->Amount -= amount;
    remained->Amount = stored->Amount;
    // Raised before the erase below, so a listener can still look up an item that has just reached
    // zero.
    EventOnItemChanged.invoke(stored, -amount, bInstant);
    if (bRemoveIfZero && stored->Amount == 0) {
        auto typeIt = Data->find(std::string(type));
        typeIt->second.erase(std::string(uid));
        if (typeIt->second.empty()) Data->erase(typeIt);
    }
    return true;
}

bool ItemStore::Remove(const ItemPtr& i, ItemPtr& remained, bool bInstant, bool bRemoveIfZero) {
    // A null item leaves Remained untouched; the list version relies on this to skip null entries.
    if (!i) return false;
    return Remove(i->Type.value_or(""), i->UID.value_or(""), i->Amount, remained, bInstant, bRemoveIfZero);
}

void ItemStore::Remove(const std::vector<ItemPtr>* items, std::vector<ItemPtr>& remainedItems,
                       bool bRemoveIfZero) {
    remainedItems.clear();
    if (!items) return;
    for (const ItemPtr& i : *items) {
        ItemPtr remained;
        Remove(i, remained, true, bRemoveIfZero);
        if (remained) remainedItems.push_back(remained);
    }
}

void ItemStore::Clear() {
    Data.reset();
}

} // namespace Vornkit

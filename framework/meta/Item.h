#pragma once
// The framework's one value type for a quantity of some thing (rewards, prices, stock, draw
// templates, counters, timers), its identity rule, and the priced-item entry.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vornkit {

struct Item;
// Items are shared by reference, as several holders may point at one; absent is null.
using ItemPtr = std::shared_ptr<Item>;

struct Item {
    std::optional<std::string> Type; // absent texts are stored as null
    std::optional<std::string> UID;
    int Amount = 0;
    int MaxAmount = 0;

    Item() = default;
    Item(std::optional<std::string> TypeToSet, std::optional<std::string> UIDToSet, int AmountToSet,
         int MaxAmountToSet)
        : Type(std::move(TypeToSet)), UID(std::move(UIDToSet)), Amount(AmountToSet),
          MaxAmount(MaxAmountToSet) {}
    static ItemPtr Make(std::optional<std::string> type, std::optional<std::string> uid, int amount,
                        int maxAmount = 0) {
        return std::make_shared<Item>(std::move(type), std::move(uid), amount, maxAmount);
    }
    // A copy of Other (an empty item for an absent one).
    static ItemPtr Copy(const ItemPtr& Other) {
        return Other ? std::make_shared<Item>(*Other) : std::make_shared<Item>();
    }

    // The left operand's thing with both numbers changed by the right operand's (wrapping).
    friend Item operator+(const Item& a, const Item& b);
    friend Item operator-(const Item& a, const Item& b);

    // "Item: {Type}/{UID} [{Amount}/{MaxAmount}]".
    std::string ToString() const;
};

// The item operations of the framework's extension methods.
namespace ItemOps {
// Both exist and have equal, non-empty Type and UID texts (ordinal).
bool TypeUIDEqual(const Item* I1, const Item* I2);
inline bool TypeUIDEqual(const ItemPtr& a, const ItemPtr& b) {
    return TypeUIDEqual(a.get(), b.get());
}
ItemPtr GetFirstWithTypeUID(const std::vector<ItemPtr>* List, const ItemPtr& Other);
bool IsLootBox(const ItemPtr& I);
bool IsResource(const ItemPtr& I);
} // namespace ItemOps

struct ItemWithPrice;
using ItemWithPricePtr = std::shared_ptr<ItemWithPrice>;

struct ItemWithPrice {
    ItemPtr Data;
    ItemPtr Cost; // may be absent

    ItemWithPrice() = default;
    ItemWithPrice(std::optional<std::string> type, std::optional<std::string> uid, int amount)
        : Data(Item::Make(std::move(type), std::move(uid), amount, 0)) {}
    // Deep copy of Data and, when present, Cost.
    static ItemWithPricePtr Copy(const ItemWithPrice& Other);

    friend ItemWithPrice operator+(const ItemWithPrice& a, const ItemWithPrice& b);
    friend ItemWithPrice operator-(const ItemWithPrice& a, const ItemWithPrice& b);
    std::string ToString() const;
};

} // namespace Vornkit

/*
 * Implements arithmetic, identity checks and text forms for items and priced items. Two items
 * count as the same thing when both Type and UID are present and equal; amounts play no part.
 */
#include "framework/meta/Item.h"

#include "framework/core/Constants.h"

namespace Vornkit {

namespace {
// 32-bit wrap-around, as the stored integers are 32-bit.
int wrapAdd(int a, int b) {
    // Signed overflow is undefined in C++, whereas unsigned arithmetic wraps: the largest int plus
    // 1 becomes the smallest.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}
bool nonEmpty(const std::optional<std::string>& s) {
    return s && !s->empty();
}
} // namespace

Item operator+(const Item& a, const Item& b) {
    // Type and UID come from the left operand, and b's are not compared, so matching them is up to
    // the caller.
    Item r = a;
    r.Amount = wrapAdd(a.Amount, b.Amount);
    r.MaxAmount = wrapAdd(a.MaxAmount, b.MaxAmount);
    return r;
}

Item operator-(const Item& a, const Item& b) {
    Item r = a;
    r.Amount = wrapSub(a.Amount, b.Amount);
    r.MaxAmount = wrapSub(a.MaxAmount, b.MaxAmount);
    return r;
}

std::string Item::ToString() const {
    return "Item: " + Type.value_or("") + "/" + UID.value_or("") + " [" + std::to_string(Amount) + "/" +
           std::to_string(MaxAmount) + "]";
}

bool ItemOps::TypeUIDEqual(const Item* a, const Item* b) {
    // Blank fields never match, so two empty items are not equal.
    return a && b && nonEmpty(a->Type) && nonEmpty(b->Type) && *a->Type == *b->Type && nonEmpty(a->UID) &&
           nonEmpty(b->UID) && *a->UID == *b->UID;
}

ItemPtr ItemOps::GetFirstWithTypeUID(const std::vector<ItemPtr>* list, const ItemPtr& other) {
    if (!list || !other) return nullptr;
    for (const ItemPtr& i : *list)
        if (TypeUIDEqual(i, other)) return i;
    return nullptr;
}

bool ItemOps::IsLootBox(const ItemPtr& i) {
    return i && nonEmpty(i->Type) && *i->Type == Constants::ItemTypes::LootBox;
}
bool ItemOps::IsResource(const ItemPtr& i) {
    return i && nonEmpty(i->Type) && *i->Type == Constants::ItemTypes::Resource;
}

ItemWithPricePtr ItemWithPrice::Copy(const ItemWithPrice& other) {
    auto r = std::make_shared<ItemWithPrice>();
    // Both parts become separate objects, and an absent part stays null.
    r->Data = other.Data ? std::make_shared<Item>(*other.Data) : nullptr;
    r->Cost = other.Cost ? std::make_shared<Item>(*other.Cost) : nullptr;
    return r;
}

ItemWithPrice operator+(const ItemWithPrice& a, const ItemWithPrice& b) {
    ItemWithPrice r = *ItemWithPrice::Copy(a);
    // The result shares Cost with a, so a change to that price shows in both, while Data is a
    // fresh item that can be altered without touching a.
    r.Cost = a.Cost;
    // If either side lacks Data, the result keeps what a had.
    if (r.Data && b.Data) *r.Data = *r.Data + *b.Data;
    return r;
}

ItemWithPrice operator-(const ItemWithPrice& a, const ItemWithPrice& b) {
    ItemWithPrice r = *ItemWithPrice::Copy(a);
    r.Cost = a.Cost;
    // Differences may go negative, as nothing clamps them at zero.
    if (r.Data && b.Data) *r.Data = *r.Data - *b.Data;
    return r;
}

std::string ItemWithPrice::ToString() const {
    if (!Data) return "Item: / [/]";
    return Data->ToString();
}

} // namespace Vornkit

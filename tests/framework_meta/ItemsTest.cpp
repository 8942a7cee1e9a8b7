// Items: identity, the inventory, big numbers and the priced catalogue.
#include "framework/meta/BigNum.h"
#include "framework/meta/ItemStore.h"
#include "framework/meta/ItemsSO.h"
#include "tests/support/EngineTest.h"

using namespace Vornkit;

namespace {

// Covers single items, the store that counts them, big numbers with their own store, and the
// priced catalogue. An item is identified by type and UID; amounts play no part in that. Both
// stores announce changes through events, which the tests record to check what listeners are told.
// The catalogue is built from JSON text and then queried by UID.
class ItemsTest : public tftest::EngineTest {};

TEST_F(ItemsTest, IdentityNeedsEqualNonEmptyTypeAndUid) {
    struct Case {
        ItemPtr a, b;
        bool same;
    };
    ItemPtr gold = Item::Make("Resource", "gold", 5);
    ItemPtr emptyType = Item::Make("", "gold", 1);
    // Amounts may differ, but type and UID must match exactly, including case. An item with an
    // empty type does not even equal itself, so blank items never merge with one another.
    for (const Case& c :
         {Case{gold, Item::Make("Resource", "gold", 99, 3), true},
          Case{gold, Item::Make("LootBox", "gold", 5), false},
          Case{gold, Item::Make("Resource", "Gold", 5), false}, Case{emptyType, emptyType, false},
          Case{std::make_shared<Item>(), std::make_shared<Item>(), false}, Case{gold, nullptr, false}})
        EXPECT_EQ(ItemOps::TypeUIDEqual(c.a, c.b), c.same) << (c.a ? c.a->ToString() : "null");
    EXPECT_TRUE(ItemOps::IsResource(gold));
    EXPECT_FALSE(ItemOps::IsLootBox(gold));
    EXPECT_EQ(gold->ToString(), "Item: Resource/gold [5/0]");
    // The sum keeps the left item's type and UID and adds both amounts, 5 + 2 and 0 + 7, without
    // asking whether the two items match.
    Item sum = *gold + Item("x", "y", 2, 7);
    EXPECT_EQ(sum.ToString(), "Item: Resource/gold [7/7]");
}

TEST_F(ItemsTest, StoreAddsRemovesAndReportsDeltas) {
    ItemStore store;
    std::vector<int> deltas;
    store.EventOnItemChanged.subscribe([&](const ItemPtr&, int d, bool) { deltas.push_back(d); });
    ItemPtr gold = Item::Make("Resource", "gold", 5);
    store.Add(gold, true);
    store.Add(gold, false);
    EXPECT_EQ(store.Get("Resource", "gold")->Amount, 10);
    EXPECT_EQ(gold->Amount, 5) << "the store owns copies";
    // Listeners get the change (5, 5), not the new total (5, 10).
    EXPECT_EQ(deltas, (std::vector<int>{5, 5}));

    ItemPtr remained;
    // Removal is all or nothing: 12 from a stock of 10 changes nothing and returns false. What the
    // out parameter means depends on the result: the missing amount on failure, the rest in stock
    // on success.
    EXPECT_FALSE(store.Remove("Resource", "gold", 12, remained, true, true));
    EXPECT_EQ(remained->Amount, 2) << "the shortfall";
    EXPECT_EQ(store.Get("Resource", "gold")->Amount, 10);
    EXPECT_TRUE(store.Remove("Resource", "gold", 3, remained, true, true));
    EXPECT_EQ(remained->Amount, 7) << "what is left";
    EXPECT_TRUE(store.Remove("Resource", "gold", 7, remained, true, true));
    EXPECT_EQ(store.Get("Resource"), nullptr) << "the last item takes its category with it";
    EXPECT_EQ(deltas.back(), -7);
    EXPECT_FALSE(store.Remove("Resource", "gold", 1, remained, true, true));
    // With nothing in stock, the shortfall is the full amount asked for.
    EXPECT_EQ(remained->Amount, 1);
    store.Add(Item::Make("", "x", 1), true);
    EXPECT_EQ(store.Data->size(), 0u) << "items without a type are not stored";
    EXPECT_FALSE(store.Has(nullptr));
}

TEST_F(ItemsTest, BigNumbersInWholePercent) {
    struct Case {
        long amount;
        float coef;
        long result;
    };
    // The factor is first cut to whole percent, then the division drops its fraction toward zero.
    // 7 x 1.5 is 7 * 150 / 100 = 10.5, so 10, and -7 gives -10. 0.333 counts as 33, so 300 becomes
    // 99, and 0.125 counts as 12.
    for (const Case& c : {Case{7, 1.5f, 10}, Case{300, 0.333f, 99}, Case{7, 1.f, 7}, Case{-7, 1.5f, -10},
                          Case{100, 0.125f, 12}}) {
        BigNum n("gems", c.amount);
        n.ApplyCoef(c.coef);
        EXPECT_EQ(n.Amount, c.result) << c.amount << " x " << c.coef;
    }
    BigNumStore store;
    std::vector<std::string> seen;
    store.EventOnBigNumChange.subscribe([&](const BigNumPtr& cur, const BigNum& arg) {
        seen.push_back(cur->ToString() + arg.Amount.get_str());
    });
    // Thirty digits, far beyond a 64-bit integer, so any step through a built-in type would show.
    BigNum big("gems", mpz_class("123456789012345678901234567890"));
    EXPECT_TRUE(store.Add(&big));
    EXPECT_TRUE(store.Add(&big));
    EXPECT_EQ(store.Get("gems")->Amount, mpz_class("246913578024691357802469135780"));
    BigNum other("coins", 1);
    // Removing a number that the store does not hold fails with an error and creates no entry, as
    // the last check of this test confirms.
    EXPECT_FALSE(store.Remove(&other));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable remove BigNum -> there is no such number!"));
    BigNum lots("gems", mpz_class("300000000000000000000000000000"));
    EXPECT_TRUE(store.Remove(&lots));
    EXPECT_LT(store.Get("gems")->Amount, 0) << "removal may go negative";
    // The event carries the new balance and the argument as passed in, so a removal arrives with a
    // positive amount.
    EXPECT_EQ(seen.back(), "BigNum [ gems , -53086421975308642197530864220 ]300000000000000000000000000000");
    // An unknown name gives a number with amount 0, not null as ItemStore::Get does for an empty
    // category.
    EXPECT_EQ(store.Get("none")->Amount, 0);
    EXPECT_FALSE(store.Has(&other));
}

TEST_F(ItemsTest, CatalogueKeepsTheFirstEntryOfAUid) {
    std::string error;
    // Both entries share the UID "red". The cost of 100 comes from the first, and the override
    // replaces "Skin" in the loaded item.
    auto so = ItemsSO::FromJson(R"({"WithCost":[
        {"Data":{"Type":"Skin","UID":"red","Amount":1,"MaxAmount":0},"Cost":{"Type":"Resource","UID":"gold","Amount":100,"MaxAmount":0}},
        {"Data":{"Type":"Skin","UID":"red","Amount":2,"MaxAmount":0},"Cost":null}],
        "OverrideItemsType":"Cosmetic"})",
                                error);
    ASSERT_TRUE(so) << error;
    ASSERT_TRUE(so->Get("red"));
    EXPECT_EQ(so->Get("red")->Cost->Amount, 100);
    EXPECT_EQ(so->Get("red")->Data->Type, "Cosmetic");
    EXPECT_EQ(so->Get(""), nullptr);
    // An empty list is reported but still gives a catalogue, while a text where a number belongs
    // makes loading fail.
    EXPECT_TRUE(ItemsSO::FromJson(R"({"WithCost":[]})", error));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Empty item list!"));
    EXPECT_FALSE(ItemsSO::FromJson(R"({"WithCost":[{"Data":{"Amount":"many"}}]})", error));
}

} // namespace

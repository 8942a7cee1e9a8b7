// Loot boxes: slots, UTC timers, the opening limit, supply boxes, the stored record and draws.
#include "framework/core/Persistence.h"
#include "framework/meta/LootBoxController.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <map>

using namespace Vornkit;
using EState = FLootBox::EState;

namespace {

// Runs the loot box controller from a small JSON catalogue through start-up, adding, timing,
// opening and reloading boxes. BeginPlay builds or restores the player's row of slots, BoxAction
// moves a box on to its next state, and an opened box draws its rewards from the Gacha table named
// in its catalogue entry. Time comes from the pinned UTC clock, and the row is kept between
// controllers in the scrambled preference record. The last test uses the draw tables directly,
// without a controller.
constexpr const char* kConfig = R"({
  "StoreSettings": {"Slots": [{"UID":"SUPPLY_daily"}, {"UID":""}, {"UID":""}, {"UID":"wood"}], "SimultaneousOpeningBoxesCount": 1},
  "LootBoxes": [
    {"UID":"SUPPLY_daily","OpenConditions":{"Type":"Timer","UID":"t","Amount":0,"MaxAmount":600},"GACHAuid":"common","State":0,"RewardAmount":2},
    {"UID":"Wood","OpenConditions":{"Type":"Timer","UID":"t","Amount":0,"MaxAmount":600},"GACHAuid":"common","State":0,"RewardAmount":1},
    {"UID":"gold","OpenConditions":{"Type":"Timer","UID":"t","Amount":0,"MaxAmount":3600},"GACHAuid":"Common","State":0,"RewardAmount":1}],
  "GACHAData": {"Boxes": [{"BoxUID":"common","RewardsList":[
      {"Item":{"Type":"Resource","UID":"gold","Amount":1,"MaxAmount":3},"Weight":1},
      {"Item":{"Type":"Resource","UID":"gems","Amount":5,"MaxAmount":5},"Weight":3}]}],
    "MultiBoxes": [{"UID":"pack","GachaBoxes":[{"Type":null,"UID":"common","Amount":2,"MaxAmount":4}]}]}
})";

// The catalogue is parsed anew for each test, so a test may edit it freely.
class LootBoxTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        pinUtc(0);
        std::string error;
        config = LootBoxConfigSO::FromJson(kConfig, error);
        ASSERT_TRUE(config) << error;
    }
    // Seconds are counted from 12:00 UTC on 1 June 2026, not from the previous call.
    void pinUtc(int seconds) {
        using namespace std::chrono;
        engine::CalendarClock::pin(sys_days{year{2026} / 6 / 1} + hours{12} + std::chrono::seconds{seconds});
    }
    // Leaves BeginPlay to the caller, so that a test can subscribe to events or edit the catalogue
    // first. Controllers made in one test share the same config object.
    LootBoxController& make() {
        auto& go = engine::GameObject::create("Boxes");
        auto& c = go.addComponent<LootBoxController>();
        c.GACHA = &go.addComponent<Gacha>();
        c.Data = config;
        return c;
    }
    std::shared_ptr<LootBoxConfigSO> config;
};

TEST_F(LootBoxTest, NewPlayerGetsReadySupplyBoxesAndEmptySlots) {
    LootBoxController& c = make();
    int inits = 0;
    c.EventOnInitDone.subscribe([&](const FLootBoxStorePtr&) { ++inits; });
    c.BeginPlay();
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Init new Loot boxes store for player!"))
        << "a new player is no fault";
    EXPECT_EQ(inits, 1);
    ASSERT_EQ(c.PlayerBoxes->Slots.size(), 4u);
    // The supply box starts with its timer already full: Amount equals MaxAmount, 600, and its
    // TimeLabel lies 600 s before the pinned noon, at 11:50, as the record below shows.
    EXPECT_EQ(c.GetMyBox(0)->State, EState::READY_TO_OPEN);
    EXPECT_EQ(c.GetMyBox(1), nullptr);
    EXPECT_EQ(c.GetMyBox(3), nullptr) << "a non-supply slot is filled by the next start-up";
    EXPECT_EQ(c.FreeSlotsAmount(), 3);
    EXPECT_EQ(c.GetMyBox(4), nullptr);
    EXPECT_TRUE(log.contains("GetMyBox -> Bad Parameters!"));
    // The stored record, byte for byte after unscrambling.
    EXPECT_EQ(
        *Persistence::ReadRecordText("LootBoxesKey"),
        R"({"Slots":[{"UID":"SUPPLY_daily","OpenConditions":{"Type":"Timer","UID":"t","Amount":600,"MaxAmount":600},)"
        R"("GACHAuid":"common","State":4,"TimeLabel":"2026-06-01T11:50:00Z","RewardAmount":2},null,null,null],)"
        R"("SimultaneousOpeningBoxesCount":1})");
}

TEST_F(LootBoxTest, TimersFollowTheUtcClockAndTheLimitHoldsForNonSupplyBoxes) {
    LootBoxController& c = make();
    c.BeginPlay();
    // AddBox takes the first free slot and returns its index, or -1 for an unknown UID. Slot 0
    // holds the supply box, so the first result is 1.
    EXPECT_EQ(c.AddBox("WOOD"), 1) << "catalogue lookup ignores case";
    EXPECT_EQ(c.AddBox("gold"), 2);
    EXPECT_EQ(c.AddBox("nope"), -1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to find loot box by UID: nope"));
    // A newly added box needs two actions to start: the first only brings it to IDLE, the second
    // starts its timer and is where the limit of 1 applies.
    c.BoxAction(1, 0);
    c.BoxAction(2, 0);
    EXPECT_EQ(c.GetMyBox(1)->State, EState::IDLE);
    c.BoxAction(1, 0);
    EXPECT_EQ(c.GetMyBox(1)->State, EState::OPENING);
    log.clear();
    c.BoxAction(2, 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Simultaneous opening boxes limit reached!"));
    EXPECT_EQ(c.GetMyBox(2)->State, EState::IDLE);

    c.ToggleTick(true);
    c.ToggleTick(true);
    EXPECT_TRUE(log.contains("Tick Coroutine is already running!"));
    // Time away from the game counts: the UTC clock jumps 590 s; a 15 s speed-up finishes it.
    pinUtc(590);
    frames(70);
    EXPECT_EQ(c.GetMyBox(1)->OpenConditions->Amount, 590);
    EXPECT_EQ(c.GetMyBox(1)->State, EState::OPENING);
    // The second argument adds seconds: 590 + 15 passes the 600 needed.
    c.BoxAction(1, 15);
    EXPECT_EQ(c.GetMyBox(1)->State, EState::READY_TO_OPEN);

    std::vector<int> rewardCounts;
    c.EventOnLootBoxOpenReward.subscribe(
        [&](const FLootBoxPtr&, int, const std::shared_ptr<std::vector<ItemPtr>>& r) {
            // Stores -1 when no reward list arrives, which keeps that case apart from an empty
            // list.
            rewardCounts.push_back(r ? int(r->size()) : -1);
        });
    c.BoxAction(1, 0);
    EXPECT_EQ(c.GetMyBox(1), nullptr) << "an opened box leaves its slot";
    // The supply box is OPENING from here on, yet box 2 can still start under a limit of 1,
    // because supply boxes are not counted. The reward counts 1 and 2 are the RewardAmount values
    // of the two catalogue entries.
    c.BoxAction(0, 0);
    EXPECT_EQ(c.GetMyBox(0)->State, EState::OPENING) << "a supply box restarts";
    EXPECT_EQ(c.GetMyBox(0)->OpenConditions->Amount, 0);
    EXPECT_EQ(rewardCounts, (std::vector<int>{1, 2}));
    // The second box may start now; its table name differs in case, so it has no rewards.
    c.BoxAction(2, 0);
    c.BoxAction(2, 3600);
    c.BoxAction(2, 0);
    EXPECT_EQ(rewardCounts.back(), -1);

    c.ToggleTick(false);
    c.ToggleTick(false);
    EXPECT_TRUE(log.contains("Unable to stop coroutine: Tick Coroutine is not running!"));
}

TEST_F(LootBoxTest, ElapsedSecondsRoundHalvesToEvenAndALimitOfZeroBlocks) {
    // Set before BeginPlay, which copies the limit into the player's stored record.
    config->StoreSettings.SimultaneousOpeningBoxesCount = 0;
    LootBoxController& c = make();
    c.BeginPlay();
    c.AddBox("wood");
    c.SetIdle(1);
    c.StartOpen(1);
    EXPECT_EQ(c.GetMyBox(1)->State, EState::IDLE);
    // With the clock pinned the difference is exactly 2.5 s. Halves go to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4, whereas cutting off would give 2 and 3, and rounding up 3 and 4.
    c.GetMyBox(0)->TimeLabel = DateTime::UtcNow().AddSeconds(-2.5);
    c.UpdateBoxTimer(c.GetMyBox(0));
    EXPECT_EQ(c.GetMyBox(0)->OpenConditions->Amount, 2);
    c.GetMyBox(0)->TimeLabel = DateTime::UtcNow().AddSeconds(-3.5);
    c.UpdateBoxTimer(c.GetMyBox(0));
    EXPECT_EQ(c.GetMyBox(0)->OpenConditions->Amount, 4);
}

TEST_F(LootBoxTest, StoredRowIsReconciledWithTheLayoutOrRebuilt) {
    {
        // The later controllers learn of this one's boxes only through the stored record.
        LootBoxController& first = make();
        first.BeginPlay();
        first.AddBox("gold");
        first.BoxAction(0, 0); // opens the ready supply box: it restarts
    }
    pinUtc(100);
    // Changes the catalogue, not the stored box, so the 50 found below shows that a restored box
    // takes its limit from the current catalogue.
    config->LootBoxes[0]->OpenConditions->MaxAmount = 50; // the supply box got quicker
    LootBoxController& again = make();
    log.clear();
    again.BeginPlay();
    EXPECT_FALSE(log.contains("Init new Loot boxes store for player!"));
    EXPECT_EQ(again.GetMyBox(0)->OpenConditions->MaxAmount, 50);
    EXPECT_EQ(again.GetMyBox(1)->UID, "gold");
    EXPECT_EQ(again.GetMyBox(3)->UID, "Wood") << "the layout's non-supply slot is filled now";

    // A null entry still counts as a slot. Five slots no longer match the four stored, so the row
    // is built anew and the gold box in slot 1 goes with it; that is why the message is a Warning
    // here and only Info for a new player.
    config->StoreSettings.Slots.push_back(nullptr);
    LootBoxController& rebuilt = make();
    log.clear();
    rebuilt.BeginPlay();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Init new Loot boxes store for player!"))
        << "the stored boxes are lost";
    EXPECT_EQ(rebuilt.PlayerBoxes->Slots.size(), 5u);
    EXPECT_EQ(rebuilt.GetMyBox(1), nullptr);

    // State is stored as a number, so a word there makes the whole record unreadable.
    Persistence::SaveRecordText("LootBoxesKey", R"({"Slots":[{"State":"open"}]})");
    log.clear();
    EXPECT_EQ(rebuilt.Load(), nullptr);
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(LootBoxTest, WeightedDrawsAndPreview) {
    Gacha gacha;
    gacha.Init(config->GACHAData.get());
    ASSERT_EQ(gacha.GachaBoxes.size(), 1u);
    const GachaBox& box = gacha.GachaBoxes[0];
    // Init turns the weights into running totals: 1 stays 1, and 3 becomes 1 + 3 = 4, the total a
    // draw is made against.
    EXPECT_EQ(box.TotalWeight, 4);
    EXPECT_EQ(box.InnerRewardList[0].Weight, 1);
    EXPECT_EQ(box.InnerRewardList[1].Weight, 4);
    std::map<std::string, int> counts;
    auto drawnMany = gacha.OpenBox("common", 4000);
    for (const ItemPtr& i : *drawnMany) {
        ++counts[*i->UID];
        if (*i->UID == "gold") {
            EXPECT_GE(i->Amount, 1);
            EXPECT_LE(i->Amount, 3);
        }
        // A drawn item carries its quantity in Amount alone; MaxAmount is cleared because the
        // range is settled.
        EXPECT_EQ(i->MaxAmount, 0);
    }
    // A weight of 1 in 4 gives 1000 of 4000 draws, with a standard deviation of about 27, so a
    // margin of 120 leaves chance failures very rare.
    EXPECT_NEAR(counts["gold"], 1000, 120);
    EXPECT_NEAR(counts["gems"], 3000, 120);
    EXPECT_EQ(gacha.OpenBox("Common", 1), nullptr) << "table lookup keeps case";
    EXPECT_TRUE(gacha.OpenBox("common", 0)->empty());
    auto multi = gacha.OpenMultiBox("pack");
    // The pack's range is 2 to 4 with the upper end left out, so it yields two or three items.
    EXPECT_GE(multi.size(), 2u);
    EXPECT_LE(multi.size(), 3u);
    EXPECT_TRUE(gacha.OpenMultiBox("none").empty());

    // With both weights 0 no entry can be picked by weight. The draw logs an error and still
    // returns an item, with its configured range intact.
    BoxData zero{"zero",
                 {{Item::Make("Resource", "gold", 1, 9), 0}, {Item::Make("Resource", "gold", 4, 12), 0}}};
    GachaBox z;
    z.InitBoxWithData(zero);
    ItemPtr drawn = z.GenerateReward();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Couldn't generate reward by weight!"));
    EXPECT_GT(drawn->MaxAmount, 0) << "the configured range, not a drawn quantity";
    auto preview = z.GetPossibleRewards();
    // The preview merges entries for the same item into one range: 1 to 9 and 4 to 12 become 1 to
    // 12.
    ASSERT_EQ(preview->size(), 1u);
    EXPECT_EQ(preview->at(0)->Amount, 1);
    EXPECT_EQ(preview->at(0)->MaxAmount, 12);
    GachaBox empty;
    EXPECT_EQ(empty.GenerateReward(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Rewards are null!"));
    std::string error;
    GachaConfigSO::FromJson(R"({"Boxes":[]})", error);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GACHA boxes config is empty!"));
}

} // namespace

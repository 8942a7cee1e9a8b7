// Daily tasks, the trophy road, loot boxes and stats in the real game scene: fed by the fight,
// claimed from their screens, stored as the framework's encrypted records.
#include "adapters/AdsManager.h"
#include "framework/core/Persistence.h"
#include "framework/meta/AProgress.h"
#include "framework/meta/ATaskMaster.h"
#include "framework/meta/FLootBox.h"
#include "framework/meta/FTask.h"
#include "framework/meta/LootBoxController.h"
#include "framework/meta/Stats.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/meta/MetaProgression.h"
#include "game/meta/MetaScreens.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Economy.h"
#include "game/state/FightReport.h"
#include "platform/core/CalendarClock.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "tests/meta/MetaScene.h"
#include "tests/support/EngineTest.h"

#include <chrono>

using namespace engine;
using meta::MetaProgression;
using meta::MetaScreens;
using S = Vornkit::FTask::EState;
using B = Vornkit::FLootBox::EState;

namespace {

// The meta-progression is run in the real game scene: fight events feed tasks, trophies and stats,
// screen buttons claim the rewards, and the results are read from the live objects, the economy
// and the stored records. SetUp pins the calendar and prepares the scene, but a test must call
// loadGame before using the accessors, which dereference what the scene creates. The accessors
// look their object up on each call, because a scene reload replaces it. A test therefore copies
// values it wants to compare across a reload. Reloading also serves as the way to save and read
// back.
class MetaTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(metatest::prepareGameScene());
    }
    void TearDown() override {
        metatest::leaveGameScene();
        EngineTest::TearDown();
    }
    // This helper and the win helper return void because ASSERT_TRUE leaves the function with a
    // plain return.
    void loadGame(int level = 0) { ASSERT_TRUE(metatest::loadGame(level)); }
    MetaProgression& host() { return *MetaProgression::Main; }
    Vornkit::FUserTasks& day() { return *host().tasks->SaveData; }
    Vornkit::LootBoxController& boxes() { return *host().boxes; }
    MetaScreens& screens() { return *findObjectOfType<MetaScreens>(); }
    // Looks for a fragment anywhere in an entry, for messages whose full text depends on what was
    // drawn.
    bool logged(std::string_view part) const {
        for (const LogEntry& e : log.entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
    int errors() const {
        int n = 0;
        for (const LogEntry& e : log.entries())
            n += e.level == LogLevel::Error;
        return n;
    }
    // Gives null when today's tasks have none of this kind, so callers check the result before
    // using it.
    Vornkit::FTaskPtr task(const std::string& implUid) {
        for (const auto& t : day().Data)
            if (t->ImplUID == implUid) return t;
        return nullptr;
    }
    void winByKnockingOff() { ASSERT_TRUE(metatest::winByKnockingOff()); }
};

TEST_F(MetaTest, AFreshPlayerGetsTheFirstDaysTasksTheRoadTheBoxesAndStatsAsEncryptedRecords) {
    loadGame();
    ASSERT_EQ(day().Data.size(), 3u);
    EXPECT_EQ(day().Data[0]->UID, "punches");
    EXPECT_EQ(day().Data[1]->UID, "knockouts");
    EXPECT_EQ(day().Data[2]->UID, "wins");
    ASSERT_TRUE(host().road);
    EXPECT_EQ(host().road->CurrentLevel, 0);
    ASSERT_TRUE(boxes().PlayerBoxes);
    EXPECT_EQ(boxes().PlayerBoxes->Slots.size(), 4u);
    // The daily supply box starts ready for a new player.
    EXPECT_EQ(boxes().PlayerBoxes->Slots[0]->State, B::READY_TO_OPEN);
    world().loadSceneNow(scenes::kGameScene); // leaving the scene stores what was counted
    frames(1);
    for (const char* key : {"TaskMasterSaveKey", "TrophyRoad", "LootBoxesKey", MetaProgression::kStatsKey}) {
        std::string stored = Prefs::getString(std::string(key) + Vornkit::Persistence::RecordSuffix, "");
        EXPECT_FALSE(stored.empty()) << key;
        // Plain JSON for an object would contain an opening brace, so its absence shows that the
        // record was transformed before storing.
        EXPECT_EQ(stored.find('{'), std::string::npos) << key << " is stored scrambled, not as plain JSON";
    }
}

TEST_F(MetaTest, KnockingAnEnemyOffCompletesATaskWhichIsClaimedOntoTheTaskRoad) {
    loadGame(0);
    Vornkit::FTaskPtr knockouts = task("EnemyKnockedOff");
    ASSERT_TRUE(knockouts);
    // The level has one enemy to knock off, so the goal is lowered before the fight to let a
    // single win complete the task.
    knockouts->Progress->MaxAmount = 1; // one knock-off finishes it
    int stars = day().RewardRoad->CurrentAmount;
    winByKnockingOff();
    EXPECT_EQ(knockouts->State, S::COMPLETE);
    EXPECT_EQ(host().stats->Get_INT(meta::stat::kKnockOffs), 1);
    EXPECT_EQ(host().stats->Get_INT(meta::stat::kLevelsWon), 1);
    EXPECT_EQ(host().road->CurrentProgress.y, 1) << "a win is a trophy";

    // Claimed from the tasks screen: the stars go onto the task road.
    screens().open(MetaScreens::Screen::Tasks);
    // The task's index serves both as its row on the screen and as the argument of claimTask.
    int row = knockouts->Index;
    ASSERT_TRUE(screens().taskRows[static_cast<std::size_t>(row)].button->interactable);
    screens().taskRows[static_cast<std::size_t>(row)].button->onClick.invoke();
    EXPECT_EQ(knockouts->State, S::REWARD_CLAIMED);
    EXPECT_EQ(day().RewardRoad->CurrentAmount, stars + knockouts->Reward->Amount);
    EXPECT_FALSE(screens().taskRows[static_cast<std::size_t>(row)].button->interactable) << "claimed once";
    // Calls the host directly, past the disabled button, to show that the claimed state itself
    // refuses a second payment.
    EXPECT_FALSE(host().claimTask(row));
    EXPECT_TRUE(log.contains("Unable to get reward! Wrong state: REWARD_CLAIMED"));

    // The task road's first level (0 stars) is claimable at once: 50 coins.
    int money = Economy::main().Money();
    ASSERT_FALSE(host().claimableTaskRoadLevels().empty());
    screens().taskRoad.button->onClick.invoke();
    EXPECT_EQ(Economy::main().Money(), money + 50);
}

TEST_F(MetaTest, TheTrophyRoadIsClaimedLevelByLevelFromItsScreen) {
    loadGame();
    // The end of a level is announced without a fight. The road listens to this event, so two won
    // levels give the two trophies that level 1 needs.
    FightReport::levelEnded.invoke(true, false);
    FightReport::levelEnded.invoke(true, false);
    ASSERT_EQ(host().road->CurrentLevel, 1) << "two wins reach level 1";
    screens().open(MetaScreens::Screen::Road);
    const MetaScreens::Row& first = screens().roadRows[0];
    // Rows count from 0 but the first one shows level 1, so row 1 is level 2. claimRoad below
    // takes the level number, not the row.
    ASSERT_EQ(screens().roadFirst, 1);
    ASSERT_TRUE(first.button->interactable);
    EXPECT_FALSE(screens().roadRows[1].button->interactable) << "level 2 is locked";
    int money = Economy::main().Money();
    first.button->onClick.invoke();
    EXPECT_EQ(Economy::main().Money(), money + 100);
    EXPECT_FALSE(first.button->interactable);
    EXPECT_FALSE(host().claimRoad(1)) << "a level pays once";
}

TEST_F(MetaTest, ABoxOpensOnItsTimerOrAtOnceAfterARewardedAdvert) {
    loadGame();
    // Slot 0 already holds the daily supply box, so the two crates land in slots 1 and 2 in the
    // order they are credited.
    host().credit(std::make_shared<Vornkit::Item>("LootBox", "wooden_crate", 1, 0), "test");
    host().credit(std::make_shared<Vornkit::Item>("LootBox", "iron_crate", 1, 0), "test");
    ASSERT_EQ(boxes().PlayerBoxes->Slots[1]->UID, "wooden_crate");
    ASSERT_EQ(boxes().PlayerBoxes->Slots[2]->UID, "iron_crate");
    screens().open(MetaScreens::Screen::Boxes);
    MetaScreens::Row& wooden = screens().boxRows[1];
    wooden.button->onClick.invoke(); // acknowledge the new box
    wooden.button->onClick.invoke(); // start its timer
    EXPECT_EQ(boxes().PlayerBoxes->Slots[1]->State, B::OPENING);
    EXPECT_EQ(host().secondsLeft(1), 900);

    // On its timer: a quarter of an hour later it can be opened, and its rewards are credited.
    CalendarClock::advance(std::chrono::seconds(901));
    // The clock was moved without running a frame, so this refresh is what has to notice that 901
    // seconds have passed of the 900 needed.
    screens().refresh();
    EXPECT_EQ(boxes().PlayerBoxes->Slots[1]->State, B::READY_TO_OPEN);
    int money = Economy::main().Money();
    int boosts = Prefs::getInt("PunchCount", 0);
    // The same button now opens the box: its action follows the state of the slot, from
    // acknowledging to starting the timer to opening.
    wooden.button->onClick.invoke();
    EXPECT_TRUE(Vornkit::IsEmpty(boxes().PlayerBoxes->Slots[1])) << "an opened box leaves its slot";
    // The draws are random, so the test accepts any of the possible results: more coins, more
    // punch boosts, or skin progress in the log.
    EXPECT_TRUE(Economy::main().Money() > money || Prefs::getInt("PunchCount", 0) > boosts ||
                logged("skin_progress"))
        << "three draws from the common table were credited";
    EXPECT_TRUE(logged("meta: credited"));

    // By speed-up: the iron crate's hour passes at once after the advertisement.
    host().boxAction(2);
    // The first call acknowledges the crate and this one starts its timer, as the two clicks did
    // for the wooden one.
    host().boxAction(2);
    ASSERT_EQ(boxes().PlayerBoxes->Slots[2]->State, B::OPENING);
    // boxAction went past the screen, so the row must be refreshed before its speed-up button can
    // be used.
    screens().refresh();
    ASSERT_TRUE(screens().boxRows[2].speedUp->gameObject().activeSelf());
    screens().boxRows[2].speedUp->onClick.invoke();
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Rewarded);
    frames(60 * 4); // the simulated advertisement plays to its end
    // The calendar was not advanced this time, so the box can only be ready because the
    // advertisement's reward skipped the wait.
    EXPECT_EQ(boxes().PlayerBoxes->Slots[2]->State, B::READY_TO_OPEN);
}

TEST_F(MetaTest, ANewUtcDayRollsTheTasksOver) {
    loadGame();
    std::string before = day().Created.ToIso8601();
    // A claimed task makes the difference visible: it stays claimed if the day was read back and
    // would be new if the tasks were created again.
    day().Data[0]->State = S::REWARD_CLAIMED;
    world().loadSceneNow(scenes::kGameScene);
    frames(1);
    EXPECT_EQ(day().Created.ToIso8601(), before) << "same day, same tasks";
    EXPECT_EQ(day().Data[0]->State, S::REWARD_CLAIMED);
    // 10:00 plus 14 hours is exactly midnight UTC. The tasks roll over with the calendar date, not
    // 24 hours after they were created.
    CalendarClock::advance(std::chrono::hours(14)); // 00:00 UTC next day
    world().loadSceneNow(scenes::kGameScene);
    frames(1);
    EXPECT_NE(day().Created.ToIso8601(), before);
    ASSERT_EQ(day().Data.size(), 3u);
    for (const auto& t : day().Data)
        EXPECT_EQ(t->State, S::NEW);
}

TEST_F(MetaTest, DamagedRecordsGiveTheFrameworksErrorAndDefaultsAndTheGameGoesOn) {
    // The records are overwritten before the scene loads, because that is when they are read.
    for (const char* key : {"TaskMasterSaveKey", "TrophyRoad", "LootBoxesKey", MetaProgression::kStatsKey})
        Prefs::setString(std::string(key) + Vornkit::Persistence::RecordSuffix, "not a record");
    loadGame(0);
    EXPECT_GT(errors(), 0) << "the damaged records are reported";
    EXPECT_EQ(day().Data.size(), 3u) << "a new first day";
    EXPECT_EQ(host().road->CurrentLevel, 0);
    EXPECT_EQ(boxes().PlayerBoxes->Slots.size(), 4u);
    // A full win after the failed reads shows that the defaults are working objects which still
    // receive fight events.
    winByKnockingOff();
    EXPECT_EQ(host().stats->Get_INT(meta::stat::kLevelsWon), 1) << "and the game goes on";
}

} // namespace

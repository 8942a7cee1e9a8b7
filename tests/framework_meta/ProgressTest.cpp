// Levelled counters, stats, daily tasks and the trophy road.
#include "framework/core/Persistence.h"
#include "framework/meta/AProgress.h"
#include "framework/meta/ATaskMaster.h"
#include "framework/meta/Stats.h"
#include "framework/meta/TrophyRoad.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <set>

using namespace Vornkit;
using TS = FTask::EState;

namespace {

// Fixes the calendar clock at the given UTC day of June 2026, hour and minute, so that tests of
// the daily rollover don't depend on the machine's clock.
void pinUtc(int d, int h, int mi) {
    using namespace std::chrono;
    engine::CalendarClock::pin(sys_days{year{2026} / 6 / d} + hours{h} + minutes{mi});
}

// Builds a road with one level per threshold, in the given order. Each reward's amount is its
// threshold plus one, so an amount shows which level a reward belongs to: 11 can only come from
// the level that needs 10.
std::shared_ptr<ProgressConfigSO> thresholds(std::vector<int> required, std::string key = "Road") {
    auto so = std::make_shared<ProgressConfigSO>();
    so->Key = std::move(key);
    so->ProgressItem = Item::Make("Resource", "points", 0);
    for (int r : required)
        so->Levels.push_back({r, Item::Make("Resource", "gold", r + 1)});
    return so;
}

class ProgressTest : public tftest::EngineTest {};

// The level is the index of the last threshold reached, and CurrentInterval holds that threshold
// and the next one. With 0, 10 and 30, an amount of 29 is still level 1, between 10 and 30.
TEST_F(ProgressTest, LevelsFromThresholds) {
    AProgress p;
    p.Config = thresholds({0, 10, 30});
    struct Case {
        int amount, level, lo, hi;
    };
    for (const Case& c : {Case{0, 0, 0, 10}, Case{10, 1, 10, 30}, Case{29, 1, 10, 30}}) {
        p.Init(c.amount);
        EXPECT_EQ(p.CurrentLevel, c.level) << c.amount;
        EXPECT_EQ(p.CurrentInterval->Amount, c.lo);
        EXPECT_EQ(p.CurrentInterval->MaxAmount, c.hi);
    }
    p.Init(0);
    std::shared_ptr<std::vector<ItemPtr>> passed;
    p.EventOnProgressChange.subscribe(
        [&](const ItemPtr&, int, int, int, const std::shared_ptr<std::vector<ItemPtr>>& r) { passed = r; });
    // Going from 0 to 35 crosses 10 and 30, so the return value is the two levels gained. The
    // event's reward list is shorter than that: it holds the reward 11 of level 1 but not the
    // reward 31 of the level just reached.
    EXPECT_EQ(p.ReportProgress(35), 2);
    EXPECT_EQ(p.CurrentInterval->Amount, 30);
    // The last level has no next threshold, so this fixed number stands in as its upper bound.
    EXPECT_EQ(p.CurrentInterval->MaxAmount, 999999999);
    ASSERT_TRUE(passed);
    ASSERT_EQ(passed->size(), 1u);
    EXPECT_EQ(passed->at(0)->Amount, 11) << "only the level passed over";
    // The amount falls to -65, under the first threshold, which counts as level -1. The return
    // value is the difference from level 2, so -3, while CurrentLevel itself stays where it was.
    EXPECT_EQ(p.ReportProgress(-100), -3) << "below the first threshold";
    EXPECT_EQ(p.CurrentLevel, 2) << "a negative delta never lowers the level";

    auto unclaimed = p.GetUnclaimedRewards();
    ASSERT_TRUE(unclaimed);
    EXPECT_EQ(unclaimed->size(), 2u);
    p.ClaimReward(0);
    EXPECT_EQ(p.GetUnclaimedRewards()->size(), 2u) << "the list starts at the claimed index";
    p.ClaimReward(2);
    // With nothing left to claim the result is a null pointer, not an empty list, so callers must
    // test it before reading a size.
    EXPECT_EQ(p.GetUnclaimedRewards(), nullptr);
}

// Amount, level and claimed index are saved under separate names that begin with the config's Key.
// They can therefore disagree with each other, which is what the second half of the test provokes.
TEST_F(ProgressTest, CounterIsStoredAsThreeRecords) {
    AProgress p;
    p.Config = thresholds({0, 10, 30});
    p.Init(0);
    p.ReportProgress(12);
    p.ClaimReward(0);
    p.Save();
    EXPECT_TRUE(engine::Prefs::hasKey("Road_Progress_cr"));
    // A second counter with the same config has the same Key and so reads what the first one
    // saved. Init runs before Load, in the order used throughout this test.
    AProgress q;
    q.Config = p.Config;
    q.Init(0);
    q.Load();
    EXPECT_EQ(q.CurrentAmount, 12);
    EXPECT_EQ(q.CurrentLevel, 1);
    EXPECT_EQ(q.ClaimedReward, 0);
    EXPECT_EQ(q.CurrentInterval->MaxAmount, 30);
    // Overwrites one of the three records. The stored amount of 12 belongs to level 1, as level 2
    // needs 30, so Load reports the mismatch with the values it read.
    Persistence::SaveEncrypted("Road_Level", 2);
    q.Load();
    EXPECT_TRUE(log.contains(
        engine::LogLevel::Error,
        "Unable to initialize AProgress from save data!  Amount: 12  Level: 2  ClaimedReward: 0"));
    // Without a Key there is no name to build the records from, and Save reports that in the log.
    AProgress keyless;
    keyless.Config = thresholds({0}, "");
    keyless.Init(0);
    keyless.Save();
    EXPECT_TRUE(log.contains("Empty save keys! Check progress config!"));
}

TEST_F(ProgressTest, StatsKeepNumbersInSinglePrecision) {
    auto& stats = engine::GameObject::create("Stats").addComponent<Stats>();
    // Before BeginPlay names the record, a setter stores nothing and returns 0 instead of the
    // value passed in.
    EXPECT_EQ(stats.Set_INT("x", 5), 0) << "nothing before BeginPlay";
    stats.BeginPlay("MyStats");
    // A record that didn't exist before starts out with this sample number.
    EXPECT_EQ(stats.Get_FLOAT("SomeNumber"), 123);
    // A float has 24 significant bits, so 16777217 can't be held and becomes 16777216. The setter
    // returns the stored number, not the argument, which lets the caller see the rounding.
    EXPECT_EQ(stats.Set_INT("big", (1 << 24) + 1), 1 << 24);
    auto when = *DateTime::FromParts(2026, 2, 3, 4, 5, 6);
    // Dates are kept as text with the month first and down to whole seconds, so this one comes
    // back equal: 3 February 2026 is written as 02/03/2026.
    EXPECT_EQ(stats.Set_DT("when", when), when);
    stats.Set_STRING("name", "Ёж");
    stats.Save();
    // The record is compared letter by letter. Within each group the keys are in byte order, which
    // puts capitals before small letters, and non-Latin text is written as it is, not as escapes.
    EXPECT_EQ(*Persistence::ReadRecordText("MyStats"),
              R"({"FloatData":{"SomeNumber":123.0,"big":16777216.0},"StringData":{"DateTime_Created":")" +
                  DateTime::UtcNow().Format(true) + R"(","name":"Ёж","when":"02/03/2026 04:05:06"}})");
    // A fresh component with the same record name must read back what the first one saved.
    auto& again = engine::GameObject::create("Stats2").addComponent<Stats>();
    again.BeginPlay("MyStats");
    EXPECT_EQ(again.Get_STR("name"), "Ёж");
    EXPECT_EQ(again.Get_DT("when"), when);
}

TEST_F(ProgressTest, AStoredStatPastTheFloatRangeIsRefusedNotKeptAsInfinity) {
    // Kept as infinity, it was written back as null, which no longer read.
    for (const char* big : {"1e39", "-1e39", "1.6e65"}) {
        // The largest float is about 3.4028e38. The three numbers fit a double, so they are valid
        // JSON numbers and fail only when narrowed to a float. The error names the group,
        // FloatData, and not the single key.
        FStatsPtr stats;
        std::string error;
        EXPECT_FALSE(FromRecordJson(std::string(R"({"FloatData":{"big":)") + big + "}}", stats, error))
            << big;
        EXPECT_EQ(error, "Could not convert the value of 'FloatData' to a number.") << big;
    }
    // 3.4e38 lies just under the limit and is accepted. Writing it out and reading it again must
    // work too, as a saved record has to stay readable.
    FStatsPtr stats;
    std::string error;
    ASSERT_TRUE(FromRecordJson(R"({"FloatData":{"big":3.4e38}})", stats, error)) << error;
    FStatsPtr again;
    EXPECT_TRUE(FromRecordJson(ToRecordJson(stats), again, error)) << error;
}

// A tracker that counts whatever the test reports.
class CountingTracker : public ATaskImplementation {
  public:
    // Subscriptions minus unsubscriptions: 1 while listening, 0 after a proper end. A double
    // subscription or a missing release shows as another number.
    int subscribed = 0;
    void ToggleSubscriptionToEvents(bool on) override { subscribed += on ? 1 : -1; }
};
class CountingFactory : public TaskImplementationFactory {
  public:
    // Trackers in the order they were asked for, so made[0] belongs to the first task. Sharing
    // ownership keeps them readable after the master has let go of them.
    std::vector<std::shared_ptr<CountingTracker>> made;
    std::shared_ptr<ATaskImplementation> GetImplementation(const FTaskPtr&) override {
        made.push_back(std::make_shared<CountingTracker>());
        return made.back();
    }
};

// The list repeats "punch", and "off" has State 0, which keeps it out of random choice. Amount and
// MaxAmount are the ends of a random range with the upper end left out: a "punch" target is drawn
// from 10 to 19 and its reward is 5. In DifficultyMultipliers, x scales the target and y the
// reward, with the difficulty as index. The blueprint asks for difficulty 3, which has no
// multiplier, and the first pack names a task that doesn't exist.
constexpr const char* kTasks = R"({
  "AllTasks": [
    {"UID":"punch","ImplUID":"punch","State":1,"Progress":{"Type":"Task","UID":"punch","Amount":10,"MaxAmount":20},
     "Reward":{"Type":"Resource","UID":"stars","Amount":5,"MaxAmount":6}},
    {"UID":"off","ImplUID":"x","State":0,"Progress":{"Type":"Task","UID":"off","Amount":1,"MaxAmount":2},
     "Reward":{"Type":"Resource","UID":"stars","Amount":1,"MaxAmount":2}},
    {"UID":"punch","ImplUID":"dup","State":1,"Progress":{"Type":"Task","UID":"punch","Amount":10,"MaxAmount":20},
     "Reward":{"Type":"Resource","UID":"stars","Amount":5,"MaxAmount":6}}],
  "RewardRoadConfig": {"Key":"TaskRoad","ProgressItem":{"Type":"Resource","UID":"stars","Amount":0,"MaxAmount":0},
     "Levels":[{"Required":0,"Reward":null},{"Required":10,"Reward":{"Type":"LootBox","UID":"wood","Amount":1,"MaxAmount":0}},
               {"Required":30,"Reward":{"Type":"LootBox","UID":"gold","Amount":1,"MaxAmount":0}}]},
  "DifficultyMultipliers": [{"x":1,"y":1},{"x":1.5,"y":2}],
  "TasksDifficultiesBlueprint": [0, 1, 3],
  "FirstTasksPack": ["punch", "missing"]
})";

class TasksTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One minute before midnight UTC, so that the next day is a single step of the clock away.
        pinUtc(1, 23, 59);
        std::string error;
        config = TaskConfigSO::FromJson(kTasks, error);
        ASSERT_TRUE(config) << error;
    }
    void TearDown() override {
        // The master is a shared instance, so it must go before the engine is torn down or its
        // tasks and trackers would reach the next test.
        ATaskMaster::Destroy(true);
        EngineTest::TearDown();
    }
    // Returns the current master, or a new one after Destroy, with the test's configuration set.
    // The caller still has to call BeginPlay, which needs AllTasks in place.
    ATaskMaster& master() {
        ATaskMaster& m = *ATaskMaster::I();
        m.AllTasks = config;
        return m;
    }
    std::shared_ptr<TaskConfigSO> config;
};

TEST_F(TasksTest, ConfigurationTablesAndGeneration) {
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Duplicated Tasks! punch"));
    EXPECT_EQ(config->AvailableTasks.size(), 2u) << "a duplicate still counts twice in random choice";
    EXPECT_EQ(config->Get("punch")->ImplUID, "punch") << "first entry wins";

    std::set<int> targets;
    // Ten different targets are possible, so 400 draws make it practically certain that both the
    // lowest and the highest turn up.
    for (int i = 0; i < 400; ++i) {
        FTaskPtr t = config->GenerateNewFromProto(config->Get("punch"), FTask::EDifficulty::MEDIUM, 7);
        targets.insert(t->Progress->MaxAmount);
        // The base reward of 5 times the MEDIUM factor 2. A generated task has a fixed reward, so
        // both amounts are the same.
        EXPECT_EQ(t->Reward->Amount, 10);
        EXPECT_EQ(t->Reward->MaxAmount, 10);
        EXPECT_EQ(t->Progress->Amount, 0);
        EXPECT_EQ(t->State, TS::NEW);
        EXPECT_EQ(t->Index, 7);
    }
    // The lowest base target: 1.5 x 10 = 15. Halves are rounded to the even neighbour.
    EXPECT_EQ(*targets.begin(), 15);
    EXPECT_EQ(*targets.rbegin(), 28) << "1.5 x 19 = 28.5 goes to the even 28";
    EXPECT_FALSE(targets.contains(17)) << "1.5 x 11 = 16.5 gives 16";
    // VERY_HARD lies past the end of the multiplier table. Target and reward then come out as 1,
    // so the task can still be completed.
    FTaskPtr beyond = config->GenerateNewFromProto(config->Get("punch"), FTask::EDifficulty::VERY_HARD, 0);
    EXPECT_EQ(beyond->Progress->MaxAmount, 1);
    EXPECT_EQ(beyond->Reward->Amount, 1);
    EXPECT_EQ(config->GenerateNewFromProto(nullptr, FTask::EDifficulty::EASY, 0), nullptr);
    EXPECT_TRUE(log.contains("Unable to generate task!"));

    auto first = config->GenerateForNewUser();
    ASSERT_EQ(first.size(), 2u) << "a missing prototype is replaced by a random one";
    EXPECT_EQ(first[1]->Index, 1);
    // With no prototypes at all there is nothing to fall back on: the list for a new user is
    // empty, and the daily one is a null pointer.
    TaskConfigSO none;
    none.FirstTasksPack = {"a", "b"};
    EXPECT_TRUE(none.GenerateForNewUser().empty());
    EXPECT_EQ(none.GenerateNewTasks(), nullptr);
    EXPECT_TRUE(log.contains("Unable to generate new tasks!"));
}

TEST_F(TasksTest, DayExpiresAtUtcMidnightAndRewardsAreClaimedOnce) {
    auto factory = std::make_shared<CountingFactory>();
    ATaskMaster& m = master();
    // Nothing is saved yet, so the master takes the pack for new users: two tasks, each with a
    // tracker that is already subscribed.
    m.BeginPlay(factory);
    ASSERT_EQ(m.SaveData->Data.size(), 2u);
    EXPECT_EQ(factory->made.size(), 2u);
    EXPECT_EQ(factory->made[0]->subscribed, 1);
    EXPECT_TRUE(m.SaveData->Valid());

    std::vector<int> reported;
    m.EventTaskProgress.subscribe([&](const FTaskPtr& t) { reported.push_back(t->Progress->Amount); });
    FTaskPtr task = m.SaveData->Get(0);
    int target = task->Progress->MaxAmount;
    factory->made[0]->UpdateProgress(target);
    EXPECT_EQ(task->State, TS::COMPLETE);
    factory->made[0]->UpdateProgress(2);
    EXPECT_EQ(task->Progress->Amount, target + 2) << "counting goes on while complete";
    // A negative step is logged as an error but still raises the event, which is why three reports
    // are counted below.
    factory->made[0]->UpdateProgress(-1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Negative progress? Is it right?"));
    EXPECT_EQ(reported.size(), 3u);

    // Claiming pays out a completed task once and adds the reward's amount to the reward road. A
    // second claim, an unfinished task and an index out of range each return null and log their
    // own message.
    ItemPtr reward = m.ClaimReward(0);
    ASSERT_TRUE(reward);
    EXPECT_EQ(task->State, TS::REWARD_CLAIMED);
    EXPECT_EQ(m.SaveData->RewardRoad->CurrentAmount, reward->Amount);
    EXPECT_EQ(m.ClaimReward(0), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to get reward! Wrong state: REWARD_CLAIMED"));
    EXPECT_EQ(m.ClaimReward(1), nullptr);
    EXPECT_TRUE(log.contains("Unable to get reward! Wrong state: NEW"));
    EXPECT_EQ(m.ClaimReward(9), nullptr);
    EXPECT_TRUE(log.contains("Unable to claim reward on task Index: 9"));

    // The same day reloads the saved list; the next UTC day replaces it.
    ATaskMaster::Destroy(true);
    EXPECT_EQ(factory->made[1]->subscribed, 0) << "trackers end with their master";
    ATaskMaster& same = master();
    same.BeginPlay(factory);
    EXPECT_EQ(same.SaveData->Get(0)->State, TS::REWARD_CLAIMED);
    EXPECT_EQ(same.SaveData->RewardRoad->CurrentAmount, reward->Amount);
    pinUtc(2, 0, 0);
    EXPECT_FALSE(same.SaveData->Valid());
    ATaskMaster::Destroy(true);
    ATaskMaster& next = master();
    // The saved day is over, so a new list is made. As there is a save already, it follows the
    // blueprint and not the pack for new users; its second entry, 1, gives MEDIUM.
    next.BeginPlay(factory);
    ASSERT_EQ(next.SaveData->Data.size(), 3u) << "one task per blueprint entry";
    EXPECT_EQ(next.SaveData->Data[1]->Difficulty, FTask::EDifficulty::MEDIUM);
    EXPECT_EQ(next.SaveData->Created.ToIso8601(), "2026-06-02T00:00:00Z");
}

TEST_F(TasksTest, ReplacingATaskAndTheRewardRoad) {
    auto factory = std::make_shared<CountingFactory>();
    ATaskMaster& m = master();
    m.BeginPlay(factory);
    FTaskPtr replaced = m.ReplaceTask(1);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->Index, 1);
    EXPECT_EQ(m.SaveData->Get(1), replaced);
    // The old tracker must stop listening, or it would go on counting for a task no longer in the
    // list. The new task gets a tracker of its own, the third one made.
    EXPECT_EQ(factory->made[1]->subscribed, 0);
    EXPECT_EQ(factory->made.size(), 3u);
    EXPECT_EQ(m.ReplaceTask(42), nullptr);
    // Slot 0 is untouched by the replacement and still has no progress. The expected text stops
    // before MaxAmount, since that number is random.
    EXPECT_NE(
        Persistence::ReadRecordText("TaskMasterSaveKey")
            ->find(
                R"({"Data":[{"Index":0,"UID":"punch","ImplUID":"punch","State":1,"Difficulty":0,"Progress":{"Type":"Task","UID":"punch","Amount":0,)"),
        std::string::npos);

    // Level 0 has a null reward and can't be claimed. Level 2 is the last, and claiming it starts
    // a new road, with ClaimedReward back at -1 for nothing claimed.
    EXPECT_FALSE(m.ClaimRewardRoad(0));
    EXPECT_TRUE(m.ClaimRewardRoad(2));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Init new reward road!"));
    EXPECT_EQ(m.SaveData->RewardRoad->ClaimedReward, -1);
}

class TrophyRoadTest : public tftest::EngineTest {
  protected:
    // The three numbers are the factors of a x² + b x + c, which gives the trophies a level needs.
    // Rewards exist for levels 0 to 2 and are worth 100 times the level.
    std::shared_ptr<TrophyRoadConfig> config(float a, float b, float c) {
        auto cfg = std::make_shared<TrophyRoadConfig>();
        cfg->SaveKey = "Trophies";
        cfg->Requirements = {a, b, c};
        for (int i = 0; i < 3; ++i)
            cfg->Rewards.push_back(Item::Make("Resource", "gold", 100 * i));
        return cfg;
    }
};

TEST_F(TrophyRoadTest, FortyFiveTrophiesOnTenXSquared) {
    auto cfg = config(10, 0, 0);
    // Level n runs from the value at n to the value at n + 1: with 10 x², level 1 spans 10 to 40
    // and level 2 spans 40 to 90.
    EXPECT_EQ(cfg->GetLevelBounds(0), (std::pair{0, 10}));
    EXPECT_EQ(cfg->GetLevelBounds(1), (std::pair{10, 40}));
    EXPECT_EQ(cfg->GetLevelBounds(2), (std::pair{40, 90}));
    TrophyRoadPtr road = TrophyRoadStatics::New(cfg);
    std::vector<std::pair<int, int>> events;
    road->EventOnTrophyRoadLevel.subscribe([&](int level, int delta) { events.emplace_back(level, delta); });
    // 45 trophies pass 10 and 40 but not 90, so two levels are gained. They are announced in one
    // event with the new level and the gain, and both wait for their reward. The record is written
    // without a separate save call.
    EXPECT_EQ(road->UpdateProgress(45), 2);
    EXPECT_EQ(road->CurrentLevel, 2);
    EXPECT_EQ(road->UnclaimedReward, (std::vector<int>{1, 2}));
    EXPECT_EQ(road->CurrentProgress, (TrophyProgress{40, 45, 90}));
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(*Persistence::ReadRecordText("Trophies"),
              R"({"CurrentLevel":2,"CurrentProgress":{"x":40,"y":45,"z":90},"UnclaimedReward":[1,2]})");

    ItemPtr reward;
    EXPECT_TRUE(road->ClaimReward(1, reward));
    EXPECT_EQ(reward->Amount, 100);
    // A claimed level leaves the list, so a second try fails and also clears the output, leaving
    // no old reward in the caller's hands.
    EXPECT_FALSE(road->ClaimReward(1, reward));
    EXPECT_EQ(reward, nullptr);
    EXPECT_EQ(road->GetUnclaimedRewards().size(), 1u);

    TrophyRoadPtr loaded = TrophyRoadStatics::Load(cfg);
    EXPECT_EQ(loaded->CurrentLevel, 2);
    EXPECT_EQ(loaded->UnclaimedReward, (std::vector<int>{2}));
    // The share of the way through the level: (65 - 40) / (90 - 40) = 0.5. A level with no width
    // gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(TrophyRoadStatics::NormalizedProgress({40, 65, 90}), 0.5f);
    EXPECT_FLOAT_EQ(TrophyRoadStatics::NormalizedProgress({4, 65, 4}), 0.f);
}

TEST_F(TrophyRoadTest, ANullRecordReadsAsNoneNotAsTheDefault) {
    // A null pointer is stored as a record of its own, with the text "null". Reading it returns
    // null even though a fallback is passed in, so Load has to handle null itself.
    Persistence::SaveEncrypted("Trophies", TrophyRoadPtr());
    EXPECT_EQ(*Persistence::ReadRecordText("Trophies"), "null");
    auto fallback = std::make_shared<TrophyRoad>();
    EXPECT_EQ(Persistence::GetEncrypted("Trophies", fallback), nullptr);
    EXPECT_EQ(TrophyRoadStatics::Load(config(10, 0, 0))->CurrentLevel, 0)
        << "a stored none starts a new road";
}

TEST_F(TrophyRoadTest, DamagedRecordsAndFlatCurves) {
    auto cfg = config(10, 0, 0);
    // Only the level is impossible here, yet the whole record is dropped: the 5 trophies go as
    // well. Load writes the new road back at once, so the damaged text is gone from storage.
    Persistence::SaveRecordText(
        "Trophies", R"({"CurrentLevel":-3,"CurrentProgress":{"x":0,"y":5,"z":10},"UnclaimedReward":[]})");
    TrophyRoadPtr road = TrophyRoadStatics::Load(cfg);
    EXPECT_EQ(road->CurrentLevel, 0);
    EXPECT_EQ(road->CurrentProgress.y, 0);
    EXPECT_EQ(*Persistence::ReadRecordText("Trophies"),
              R"({"CurrentLevel":0,"CurrentProgress":{"x":0,"y":0,"z":10},"UnclaimedReward":[]})");

    EXPECT_EQ(TrophyRoadStatics::Load(nullptr), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Something went wrong!"));
    EXPECT_EQ(TrophyRoadStatics::New(nullptr), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to init Trophy road! Please fix it!"));

    // With all factors 0 each level needs 0 trophies, so thresholds can't tell levels apart, and
    // the trophy count is taken as the level instead.
    auto flat = config(0, 0, 0);
    flat->SaveKey = "Flat";
    TrophyRoadPtr f = TrophyRoadStatics::New(flat);
    EXPECT_EQ(f->SetProgress(5), 5);
    EXPECT_EQ(f->CurrentLevel, 5) << "the level equals the trophy count";
    EXPECT_EQ(f->GetUnclaimedRewards().size(), 5u);
    // The fifth entry is level 5, but the config has rewards only up to level 2. The list still
    // has an entry for each level, so entries without a UID must be expected.
    EXPECT_EQ(f->GetUnclaimedRewards()[4]->UID, std::nullopt)
        << "a level without a reward gives an empty item";
}

} // namespace

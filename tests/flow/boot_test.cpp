// Boot: the singleton manager base and the loading sequence that leads to the game scene.
#include "adapters/AdsManager.h"
#include "framework/core/AManager.h"
#include "game/flow/GameInstance.h"
#include "game/flow/LoadingGameMode.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/EngineTest.h"

#include <limits>

using namespace engine;

namespace {

// Checks the way from program start to the game scene. A manager becomes the shared instance when
// it is created, a second copy reports an error and removes itself, and a manager can ask to
// survive scene loads. On that base the boot scene holds its bar at a quarter until advertising is
// ready, then steps it to the end and loads the game scene.
class CounterManager : public Vornkit::AManager<CounterManager> {
  public:
    int inits = 0;

  protected:
    void Init() override { ++inits; }
};

// Asks to be kept across loads, unlike CounterManager, which keeps the default.
class KeptManager : public Vornkit::AManager<KeptManager> {
  protected:
    bool DontDOnLoad() const override { return true; }
};

class BootTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AdsManager::setReadyDelay(0.5);
    }
    void TearDown() override {
        // The delay is static and one test sets it to infinity, so it is put back for the tests
        // that follow.
        AdsManager::setReadyDelay(0.5);
        EngineTest::TearDown();
    }
    // Returns -1 when there is no loading screen or slider, a value that fails each comparison
    // made with it.
    float bar() {
        auto* loading = findObjectOfType<LoadingGameMode>();
        return loading && loading->m_progressSlider ? loading->m_progressSlider->value() : -1.f;
    }
};

TEST_F(BootTest, SecondSingletonRemovesItselfAndFirstStays) {
    GameObject& first = GameObject::create("A");
    CounterManager& a = first.addComponent<CounterManager>();
    EXPECT_EQ(CounterManager::Instance.get(), &a);
    EXPECT_EQ(a.inits, 1);
    EXPECT_TRUE(a.bInitialized);
    GameObject& second = GameObject::create("B");
    Ref<GameObject> secondRef(second);
    second.addComponent<CounterManager>();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Two singletons at a time!"));
    // The removal of the duplicate takes effect by the end of the frame, so the reference is
    // checked after one.
    frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CounterManager::Instance.get(), &a);
}

TEST_F(BootTest, FirstUseCreatesAnObjectNamedAfterTheType) {
    int announced = 0;
    // Subscribed before the first use, so the single announcement shows that the second I() call
    // returned the existing manager and did not initialise again.
    auto h = CounterManager::SubscribeInitComplete([&] { ++announced; });
    EXPECT_FALSE(CounterManager::Exist());
    CounterManager* m = CounterManager::I();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name(), "CounterManager");
    EXPECT_EQ(CounterManager::I(), m);
    EXPECT_EQ(announced, 1);
    CounterManager::UnsubscribeInitComplete(h);
    CounterManager::Destroy(false);
    EXPECT_FALSE(CounterManager::Exist()) << "Instance is empty at once";
    frames(1);
    EXPECT_EQ(GameObject::find("CounterManager"), nullptr);
}

TEST_F(BootTest, ManagerCreatedInsideASceneBuildIsInitialised) {
    world().registerScene("S", 1, [] { CounterManager::Create(); });
    world().loadSceneNow("S");
    ASSERT_TRUE(CounterManager::Exist());
    EXPECT_TRUE(CounterManager::Instance->bInitialized);
    EXPECT_EQ(CounterManager::Instance->inits, 1);
}

TEST_F(BootTest, SurvivingManagerIsTheSameAcrossSceneLoadsAndTheNewCopyLeaves) {
    world().registerScene("S", 1, [] { GameObject::create("Kept").addComponent<KeptManager>(); });
    world().loadSceneNow("S");
    KeptManager* first = KeptManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // The builder runs again and creates a second Kept object, which finds the first still
    // registered and leaves.
    world().loadScene("S");
    frames(2);
    EXPECT_EQ(KeptManager::Instance.get(), first);
    EXPECT_EQ(findObjectsOfType<KeptManager>().size(), 1u);
    EXPECT_TRUE(log.contains("Two singletons at a time!"));
}

TEST_F(BootTest, BootRunsTheBarThenLoadsTheGameScene) {
    scenes::registerGameScenes();
    world().loadSceneNow(scenes::kBootScene);
    frames(1);
    EXPECT_FLOAT_EQ(bar(), 0.25f);
    frames(30); // the adapter becomes ready after 0.5 s
    EXPECT_GT(bar(), 0.25f);
    EXPECT_EQ(world().activeScene().name, "boot");
    // The bar needs 100 steps of a frame or more; 130 frames leave room for that and for the load.
    frames(130); // 100 steps of at least one frame each
    EXPECT_EQ(world().activeScene().name, "SampleScene");
    EXPECT_EQ(world().activeScene().buildIndex, 1);
    EXPECT_NE(GameInstance::Instance.get(), nullptr) << "the manager survives the load";
    EXPECT_TRUE(log.contains("Loading complete"));
}

TEST_F(BootTest, WithoutALoadingScreenTheGameSceneLoadsAtOnce) {
    scenes::registerGameScenes();
    // This scene has the manager but no LoadingGameMode, so there is no bar to wait for.
    world().registerScene("bare", 5, [] { GameObject::create("GameInstance").addComponent<GameInstance>(); });
    world().loadSceneNow("bare");
    frames(1);
    EXPECT_EQ(world().activeScene().name, "SampleScene");
}

TEST_F(BootTest, AdvertisingNeverReadyKeepsTheBarAtAQuarter) {
    AdsManager::setReadyDelay(std::numeric_limits<double>::infinity());
    scenes::registerGameScenes();
    world().loadSceneNow(scenes::kBootScene);
    // Ten seconds, far beyond the normal half-second delay and the 100 steps of the bar.
    frames(600);
    EXPECT_FLOAT_EQ(bar(), 0.25f);
    EXPECT_EQ(world().activeScene().name, "boot");
}

} // namespace

// Routines, delayed calls and scenes: waits on scaled and real time, who stops a routine, what
// survives a scene load.
#include "platform/scene/Coroutine.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using CoroutineTest = tftest::EngineTest;

// Drives coroutines frame by frame and compares the counters they write. The routines take those
// counters by reference, so each counter has to outlive its routine. startFree runs a routine that
// belongs to no object, while Host starts one bound to itself. Time moves only through frames(),
// whose second argument is the length of a frame in seconds, so waits end on an exact frame.
Task<> countScaled(double seconds, int& done) {
    co_await waitSeconds(seconds);
    ++done;
}

Task<> countReal(double seconds, int& done) {
    co_await waitRealtime(seconds);
    ++done;
}

TEST_F(CoroutineTest, ScaledWaitsFollowTheTimeScaleRealWaitsDoNot) {
    struct Case {
        float timeScale;
        int framesAfterHalfSecond; // frames of 0.1 s after which the 0.5 s scaled wait ends
    };
    // At scale 0.5 a frame of 0.1 s adds 0.05 s of scaled time, so the 0.5 s wait takes 10 frames;
    // at scale 1 it takes 5.
    for (Case c : {Case{1.f, 5}, Case{0.5f, 10}}) {
        world().reset();
        Time::setTimeScale(c.timeScale);
        int scaled = 0, real = 0;
        startFree(countScaled(0.5, scaled));
        startFree(countReal(0.5, real));
        // Stops one frame short, after 4 or 9 frames, so a wait that ends early is caught as well
        // as one that ends late.
        frames(c.framesAfterHalfSecond - 1, 0.1f);
        EXPECT_EQ(scaled, 0) << "time scale " << c.timeScale;
        frames(1, 0.1f);
        EXPECT_EQ(scaled, 1) << "time scale " << c.timeScale;
        EXPECT_EQ(real, 1);
    }
    world().reset();
    Time::setTimeScale(0.f);
    int scaled = 0, real = 0;
    startFree(countScaled(0.5, scaled));
    startFree(countReal(0.5, real));
    // These frames add up to 10 s of unscaled time, twenty times the real wait.
    frames(100, 0.1f);
    EXPECT_EQ(scaled, 0) << "scaled time stands still at time scale 0";
    EXPECT_EQ(real, 1);
}

Task<int> answerLater() {
    co_await nextFrame();
    co_return 42;
}

// The assignment happens only when the inner task has finished, so out keeps its old value while
// answerLater waits for its frame.
Task<> awaitAnswer(int& out) {
    out = co_await answerLater();
}

TEST_F(CoroutineTest, AwaitsAnotherTaskAndItsResult) {
    int answer = 0;
    startFree(awaitAnswer(answer));
    EXPECT_EQ(answer, 0);
    frames(1);
    EXPECT_EQ(answer, 42);
}

// Has no end of its own: it has to be stopped from outside, by a token, or by its object being
// deactivated or destroyed.
Task<> tickForever(int& ticks) {
    for (;;) {
        co_await nextFrame();
        ++ticks;
    }
}

class Host : public Component {
  public:
    int ticks = 0;
    void start() override { startCoroutine(tickForever(ticks)); }
};

TEST_F(CoroutineTest, BoundRoutineStopsWithItsObjectFreeRoutineWithItsToken) {
    int freeTicks = 0;
    CancellationToken token;
    Coroutine freeRun = startFree(tickForever(freeTicks), token);
    GameObject& go = GameObject::create("Host");
    Ref<Host> host(go.addComponent<Host>());
    frames(3);
    EXPECT_GT(host->ticks, 0);
    int before = host->ticks;
    // No frame runs between the two calls, so a routine that was merely paused would tick again
    // below. Host begins its routine in start(), which is not repeated on reactivation.
    go.setActive(false);
    go.setActive(true);
    frames(3);
    EXPECT_EQ(host->ticks, before) << "deactivation stops the routine for good";
    EXPECT_TRUE(freeRun.isRunning());
    token.cancel();
    int freeBefore = freeTicks;
    frames(3);
    EXPECT_EQ(freeTicks, freeBefore);
    EXPECT_FALSE(freeRun.isRunning());
}

TEST_F(CoroutineTest, WaitUntilChecksOncePerFrame) {
    bool ready = false;
    int done = 0;
    // The flags go in as parameters, not captures: the lambda object is a temporary that is gone
    // after this statement, while the parameters are kept in the coroutine's own frame.
    startFree([](bool& r, int& d) -> Task<> {
        co_await until([&r] { return r; });
        ++d;
    }(ready, done));
    frames(5);
    EXPECT_EQ(done, 0);
    ready = true;
    frames(1);
    EXPECT_EQ(done, 1);
}

// label is taken by value so that the coroutine frame holds its own copy across the waits; flag
// and done still refer to the test's variables.
Task<> waitForLabel(int& flag, std::string label, int& done) {
    // A condition that owns heap memory, named before it is awaited.
    auto ready = [&flag, label] { return flag > 0 && !label.empty(); };
    co_await until(ready);
    ++done;
}

TEST_F(CoroutineTest, WaitUntilWithAConditionThatOwnsMemory) {
    int flag = 0, done = 0;
    // 64 characters are too long for the in-place buffer of the usual std::string implementations,
    // so the condition really holds heap memory.
    startFree(waitForLabel(flag, std::string(64, 'x'), done));
    frames(3);
    flag = 1;
    frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(CoroutineTest, DelayedCallsFireOnScaledTimeAndCancel) {
    GameObject& go = GameObject::create("Timer");
    Component& c = go.addComponent<Component>();
    int fired = 0, repeated = 0;
    c.invoke("Boom", 0.5f, [&] { ++fired; });
    c.invokeRepeating("Tick", 0.1f, 0.1f, [&] { ++repeated; });
    // Adds 100 rather than 1, so a cancelled call that fired anyway would show up in the check of
    // fired below.
    c.invoke("Never", 0.2f, [&] { fired += 100; });
    c.cancelInvoke("Never");
    EXPECT_TRUE(c.isInvoking("Boom"));
    EXPECT_FALSE(c.isInvoking("Never"));
    frames(6, 0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(repeated, 6);
    destroy(&go);
    frames(5, 0.1f);
    EXPECT_EQ(repeated, 6) << "a destroyed owner's calls stop";
}

// Static state of the game lives in plain statics and must not be touched by scene loads.
int g_staticCounter = 0;

class Keeper : public Component {};

TEST_F(CoroutineTest, SceneLoadKeepsStaticsSurvivorsAndFreeRoutines) {
    int loads = 0;
    world().registerScene("boot", 0, [] { GameObject::create("BootThing"); });
    world().registerScene("SampleScene", 1, [&loads] {
        ++loads;
        GameObject::create("Arena").addComponent<Host>();
    });
    world().sceneLoaded().subscribe([](const SceneInfo& s) { EXPECT_EQ(s.buildIndex, 1); });
    ASSERT_TRUE(world().loadSceneNow("SampleScene"));
    GameObject& survivor = GameObject::create("Survivor");
    survivor.addComponent<Keeper>();
    survivor.dontDestroyOnLoad();
    int freeTicks = 0;
    startFree(tickForever(freeTicks));
    g_staticCounter = 5;
    frames(2);
    // A Ref is used because the load destroys this Host: the reference then tests false, where a
    // plain pointer would dangle. The tick count is copied for the same reason.
    Ref<Host> oldHost(findObjectOfType<Host>());
    ASSERT_TRUE(oldHost);
    int boundTicks = oldHost->ticks;

    world().loadScene(1); // by build index, at the end of the frame
    frames(1);
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(oldHost) << "scene objects are rebuilt";
    EXPECT_NE(findObjectOfType<Host>(), nullptr);
    EXPECT_NE(GameObject::find("Survivor"), nullptr);
    EXPECT_EQ(g_staticCounter, 5);
    int freeBefore = freeTicks;
    frames(2);
    EXPECT_GT(freeTicks, freeBefore) << "a free routine runs on across the load";
    EXPECT_GT(boundTicks, 0);
    EXPECT_EQ(world().activeScene().name, "SampleScene");
    EXPECT_LT(Time::timeSinceLevelLoad(), 0.1);

    world().requestQuit(1); // a fatal error keeps its exit code; a later plain quit does not clear it
    world().requestQuit();
    EXPECT_TRUE(world().quitRequested());
    EXPECT_EQ(world().exitCode(), 1);

    // No frame is run before the check, so the message has to be logged by the call itself, not at
    // the end of the frame.
    world().loadScene("NoSuchScene");
    EXPECT_TRUE(
        log.contains("Scene 'NoSuchScene' couldn't be loaded because it has not been added to the build"));
}

} // namespace

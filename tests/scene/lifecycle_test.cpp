// The object model: lifecycle order, activation, destruction and weak references.
#include "platform/scene/Prefab.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Steps a small world frame by frame and checks when component callbacks run, when a destroyed
// object really goes, and what a weak reference reports afterwards. Recorder appends its id and
// the callback's name to g_calls, and the tests compare that list with the order they expect. The
// list is global and outlives a test, so the LifecycleTest fixture empties it before each one. The
// death tests run their misuse in a child process, so the damage stays out of the test process.
std::vector<std::string> g_calls;

class Recorder : public Component {
  public:
    // On an active object addComponent runs awake before it returns, so an id assigned to the
    // returned component is too late for the awake and enable entries.
    std::string id = "r";
    void awake() override { g_calls.push_back(id + ".awake"); }
    void onEnable() override { g_calls.push_back(id + ".enable"); }
    void start() override { g_calls.push_back(id + ".start"); }
    void fixedUpdate() override { g_calls.push_back(id + ".fixed"); }
    void update() override { g_calls.push_back(id + ".update"); }
    void lateUpdate() override { g_calls.push_back(id + ".late"); }
    void onDisable() override { g_calls.push_back(id + ".disable"); }
    void onDestroy() override { g_calls.push_back(id + ".destroy"); }
};

class Sibling : public Component {
  public:
    bool sawRecorder = false;
    // The result depends on what is attached when awake runs, which makes it a probe for callbacks
    // that come before the object is fully built.
    void awake() override { sawRecorder = getComponent<Recorder>() != nullptr; }
};

class LifecycleTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, RunsCallbacksInOrderWithStartBeforeFirstUpdate) {
    GameObject& go = GameObject::create("A");
    go.addComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable"}));
    g_calls.clear();
    world().tick(0.02f); // exactly one physics step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
    g_calls.clear();
    destroy(&go);
    EXPECT_TRUE(g_calls.empty()) << "destroy waits for the end of the frame";
    // A step of zero time still runs a whole frame but no physics step, so r.fixed is absent, and
    // the removal follows lateUpdate.
    world().tick(0.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.update", "r.late", "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, InactiveParentKeepsSubtreeAsleepUntilActivated) {
    GameObject& parent = GameObject::create("Parent");
    // The parent is switched off before the child exists, so the recorder is added to a subtree
    // that is already inactive and its awake is held back.
    parent.setActive(false);
    GameObject& child = GameObject::create("Child", &parent.transform());
    child.addComponent<Recorder>();
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    frames(2);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(findObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(findObjectOfType<Recorder>(true), nullptr);

    parent.setActive(true);
    // Activation runs awake and enable inside setActive; start is not in the list because it waits
    // for the next tick.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable"}));
    parent.setActive(false);
    EXPECT_EQ(g_calls.back(), "r.disable");
}

TEST_F(LifecycleTest, WeakReferenceEmptiesOnlyOnceTheObjectIsGone) {
    GameObject& go = GameObject::create("A");
    Recorder& r = go.addComponent<Recorder>();
    Ref<GameObject> refGo(go);
    Ref<Recorder> refR(r);
    destroy(&go);
    EXPECT_TRUE(refGo) << "still there until the end of the frame";
    EXPECT_TRUE(go.isBeingDestroyed());
    world().tick(0.f);
    EXPECT_FALSE(refGo);
    EXPECT_FALSE(refR);
    // get() may be asked of an empty reference and returns null, while * and -> end the program.
    EXPECT_EQ(refR.get(), nullptr);
}

TEST(LifecycleDeathTest, DereferencingAnEmptyReferenceEndsTheProgramSayingSo) {
    Ref<GameObject> none;
    EXPECT_DEATH((void)*none, "Dereferenced an empty reference to");
    EXPECT_DEATH((void)none->name(), "Dereferenced an empty reference to") << "-> checks as * does";
}

// Runs a frame from inside its own update, as a careless component might.
class NestedFrame : public Component {
  public:
    void update() override { World::current().tick(0.f); }
};
class LoadsAtOnce : public Component {
  public:
    void update() override { World::current().loadSceneNow("Other"); }
};

// GoogleTest runs suites whose names end in DeathTest before the others.
class InvariantDeathTest : public tftest::EngineTest {};

// The engine's own invariants, checked in the test build: each misuse ends the program naming it
// instead of freeing what a loop still walks or waking a component on a freed object.
TEST_F(InvariantDeathTest, MisusesOfTheWorldEndTheProgramNamingTheInvariant) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of release builds";
#endif
    // An empty builder is enough: LoadsAtOnce needs a registered name, so that the load is refused
    // for its timing and not for an unknown scene.
    world().registerScene("Other", 1, [] {});
    // The second half of each pair is a regular expression matched against the child's error
    // output, hence the doubly escaped parentheses in the first one. As each misuse runs in its
    // own child, the objects it creates do not reach the next case.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] {
             GameObject::create("N").addComponent<NestedFrame>();
             frames(2);
         },
         "Assertion failed: !inFrame_ \\(a frame started from inside a frame\\)"},
        {[&] {
             GameObject::create("L").addComponent<LoadsAtOnce>();
             frames(2);
         },
         "a scene loaded at once inside a frame"},
        {[&] {
             GameObject& go = GameObject::create("D");
             destroyImmediate(&go);
             go.addComponent<Recorder>();
         },
         "a component added to a destroyed object"},
        {[&] { world().endAwakeBatch(); }, "endAwakeBatch without its beginAwakeBatch"},
    };
    for (const auto& [misuse, message] : cases)
        EXPECT_DEATH(misuse(), message);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject& go = GameObject::create("A");
    Ref<Recorder> r(go.addComponent<Recorder>());
    destroy(r.get());
    world().tick(0.f);
    EXPECT_FALSE(r);
    EXPECT_EQ(go.getComponent<Recorder>(), nullptr);
    // Comparing addresses shows that the original object survived, not merely one with the same
    // name.
    EXPECT_EQ(GameObject::find("A"), &go);
}

TEST_F(LifecycleTest, PrefabAwakesAfterWholeTreeExists) {
    // Sibling is added before Recorder on purpose: if awake ran inside addComponent, as it does on
    // a plain active object, sawRecorder would stay false.
    Prefab prefab("Fighter", [](GameObject& root) {
        root.addComponent<Sibling>();
        root.addComponent<Recorder>().id = "fighter";
        GameObject::create("Body", &root.transform()).setTag("Body");
    });
    GameObject* a = prefab.instantiate(Vec3(1, 2, 3), math::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->getComponent<Sibling>()->sawRecorder);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Body").size(), 1u);
    prefab.instantiate();
    EXPECT_EQ(findObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(LifecycleTest, DestroyInsideUpdateIsSafe) {
    // Each component asks for the removal of its own object while the frame is still walking the
    // updates, so the removal has to wait until that walk is over.
    class SelfDestroy : public Component {
      public:
        void update() override { destroy(&gameObject()); }
    };
    for (int i = 0; i < 5; ++i)
        GameObject::create("X").addComponent<SelfDestroy>();
    frames(3);
    EXPECT_EQ(world().objectCount(), 0u);
}

} // namespace

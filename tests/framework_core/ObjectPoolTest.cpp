// Pools by tag: the three policies, prototype rotation, returns, lifetimes and lookups.
#include "framework/core/PoolExtensionMethods.h"
#include "framework/core/TheObjectPool.h"
#include "framework/core/Utils.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

using namespace Vornkit;
using engine::GameObject;

namespace {

// Counts the pool's calls; copied with its object.
class Probe : public engine::Cloneable<Probe>, public IPoolObject {
  public:
    // Calls received by this object, kept across reuse, so a second activation shows as begins ==
    // 2.
    int begins = 0, ends = 0;
    // Tells which prototype a copy was made from, as cloning carries it over.
    std::string kind;
    void PoolBeginPlay() override { ++begins; }
    void PoolEndPlay() override { ++ends; }
};

// Projects world x, y straight to screen pixels.
class FlatCamera : public ScreenCamera {
  public:
    engine::Vec3 WorldToScreenPoint(engine::Vec3 w) const override { return w; }
    // Treats the viewport as 100 pixels wide and high, so x = 10 becomes 0.1.
    engine::Vec3 WorldToViewportPoint(engine::Vec3 w) const override { return w / 100.f; }
};

// Sets up pools around prototypes that carry a PoolObject and a Probe. A pool clones its
// prototypes, Get activates a free copy and PutBack or an expired lifetime returns it; the policy
// decides what an empty pool does. The pool is a singleton, so one must be destroyed before a test
// makes the next.
class ObjectPoolTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ScreenCamera::SetMainCameraLookup([this] { return &camera; });
    }
    void TearDown() override {
        // The lookup captures this fixture, so it has to be cleared before the fixture goes away.
        ScreenCamera::SetMainCameraLookup({});
        TheObjectPool::Destroy(true);
        EngineTest::TearDown();
    }
    GameObject& prototype(const std::string& name, const std::string& kind = "") {
        GameObject& go = GameObject::create(name);
        go.addComponent<PoolObject>();
        go.addComponent<Probe>().kind = kind;
        // Inactive, so the prototype itself takes no part in the scene while its copies are in
        // use.
        go.setActive(false);
        return go;
    }
    TheObjectPool& makePool(std::vector<Pool> pools) {
        // The pool builds its objects from Pools when it wakes, so the list must be set before the
        // batch ends.
        world().beginAwakeBatch();
        GameObject& go = GameObject::create("Pools");
        TheObjectPool& pool = go.addComponent<TheObjectPool>();
        pool.Pools = std::move(pools);
        world().endAwakeBatch();
        return pool;
    }
    FlatCamera camera;
};

TEST_F(ObjectPoolTest, LimitPoolRunsDryUntilAnObjectIsReturned) {
    GameObject& proto = prototype("Spark");
    makePool({Pool{"Spark", {&proto}, 3, ResizePolicy::LIMIT}});
    std::vector<GameObject*> got;
    for (int i = 0; i < 3; ++i)
        got.push_back(TheObjectPool::Get("Spark", false));
    for (GameObject* g : got)
        ASSERT_NE(g, nullptr);
    EXPECT_EQ(TheObjectPool::Get("Spark", false), nullptr);

    PoolExtensionMethods::PoolDestroy(got[1]);
    EXPECT_FALSE(got[1]->activeSelf());
    EXPECT_EQ(got[1]->getComponent<Probe>()->ends, 1);
    // All other copies are still out, so the one just returned is the one handed out again.
    EXPECT_EQ(TheObjectPool::Get("Spark", false), got[1]);

    // A second return of the same object finds its entry empty and changes nothing.
    TheObjectPool::PutBack(got[0]->getComponent<PoolObject>());
    TheObjectPool::PutBack(got[0]->getComponent<PoolObject>());
    EXPECT_EQ(got[0]->getComponent<Probe>()->ends, 1);
    EXPECT_EQ(TheObjectPool::Get("Spark", false), got[0]);
    // Had the double return queued got[0] twice, this request would hand out the same object to a
    // second user.
    EXPECT_EQ(TheObjectPool::Get("Spark", false), nullptr);
}

TEST_F(ObjectPoolTest, ReusePoolTakesBackTheMostRecentlyActivated) {
    GameObject& proto = prototype("Hit");
    makePool({Pool{"Hit", {&proto}, 2, ResizePolicy::REUSE}});
    GameObject* a = TheObjectPool::Get("Hit", false);
    // Gives the two activations different times, since the choice between them depends on which is
    // later.
    frames(3);
    GameObject* b = TheObjectPool::Get("Hit", false);
    frames(3);
    // Both objects are in use, so this request ends the current use of one and begins a new one:
    // its probe then shows one end and two begins.
    GameObject* again = TheObjectPool::Get("Hit", engine::Vec3(1, 2, 3), engine::math::identity(), true);
    EXPECT_EQ(again, b) << "the latest activation is taken back, not the earliest";
    EXPECT_NE(again, a);
    Probe* probe = b->getComponent<Probe>();
    EXPECT_EQ(probe->ends, 1);
    EXPECT_EQ(probe->begins, 2);
    EXPECT_EQ(b->transform().position(), engine::Vec3(1, 2, 3));
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(ObjectPoolTest, GrowPoolMakesOneMorePerEmptyRequest) {
    GameObject& proto = prototype("Coin");
    TheObjectPool& pool = makePool({Pool{"Coin", {&proto}, 1, ResizePolicy::GROW}});
    GameObject* first = TheObjectPool::Get("Coin", false);
    GameObject* second = TheObjectPool::Get("Coin", false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // IDs count from 0, so the object added by growth gets 1.
    EXPECT_EQ(second->getComponent<PoolObject>()->PoolID, 1);
    EXPECT_EQ(second->name(), "Coin");
    EXPECT_EQ(pool.FindPool("Coin")->Count(), 2);
    EXPECT_EQ(pool.FindPool("Coin")->ObjectsInUse.size(), 2u);
}

TEST_F(ObjectPoolTest, PrototypesAreUsedInRotation) {
    GameObject& a = prototype("A", "a");
    GameObject& b = prototype("B", "b");
    makePool({Pool{"Mix", {&a, &b}, 5, ResizePolicy::LIMIT}});
    std::string kinds;
    for (int i = 0; i < 5; ++i)
        kinds += TheObjectPool::Get("Mix", false)->getComponent<Probe>()->kind;
    // Copy i comes from prototype i % 2, and the copies are handed out in the order they were
    // made.
    EXPECT_EQ(kinds, "ababa");
}

TEST_F(ObjectPoolTest, LifetimeReturnsTheObjectAfterScaledSeconds) {
    GameObject& proto = prototype("Fx");
    // Set on the prototype before the pool is made, so that the copies carry it.
    proto.getComponent<PoolObject>()->Lifetime = 2.f;
    makePool({Pool{"Fx", {&proto}, 1, ResizePolicy::LIMIT}});
    GameObject* fx = TheObjectPool::Get("Fx", false);
    // 19 steps of 0.1 s reach 1.9 s, still short of the lifetime of 2 s; two more reach 2.1 s.
    frames(19, 0.1f);
    EXPECT_TRUE(fx->activeSelf());
    frames(2, 0.1f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(TheObjectPool::Get("Fx", false), fx);
}

TEST_F(ObjectPoolTest, ConfigurationErrorsAndLookups) {
    GameObject& bare = GameObject::create("Bare");
    bare.setActive(false);
    GameObject& proto = prototype("Fx");
    GameObject& other = prototype("Fx2");
    GameObject& named = GameObject::create("Boss");
    GameObject& twin = GameObject::create("Boss");
    // Done by hand instead of through makePool because SceneObjects must also be filled before the
    // pool wakes.
    world().beginAwakeBatch();
    TheObjectPool& pool = GameObject::create("Pools").addComponent<TheObjectPool>();
    pool.Pools = {Pool{"Bare", {&bare}, 2, ResizePolicy::LIMIT}, Pool{"Fx", {&proto}, 1, ResizePolicy::LIMIT},
                  Pool{"Fx", {&other}, 4, ResizePolicy::LIMIT}};
    pool.SceneObjects = {&named, &twin};
    world().endAwakeBatch();

    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[ERROR] Missing PoolObject component! Bare"));
    // A prototype without PoolObject makes its whole pool be left out, while the other entries are
    // still built.
    EXPECT_FALSE(TheObjectPool::Has("Bare"));
    EXPECT_TRUE(TheObjectPool::Has("Fx"));
    EXPECT_EQ(pool.FindPool("Fx")->Count(), 1) << "the first entry with a tag wins";
    EXPECT_FALSE(TheObjectPool::Has(""));
    EXPECT_EQ(TheObjectPool::Get("", false), nullptr);
    EXPECT_EQ(TheObjectPool::Get("Nope", false), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Pools [ERROR] Unable to Find Pool with TAG: Nope"));
    // Two scene objects share this name, and the lookup returns the one listed first.
    EXPECT_EQ(TheObjectPool::GetSceneObject("Boss"), &named);
    EXPECT_EQ(TheObjectPool::GetSceneObject(""), nullptr);
    EXPECT_EQ(TheObjectPool::GetMaterial(0), nullptr);

    TheObjectPool::PutBack(nullptr);
    EXPECT_TRUE(log.contains("[ERROR] Trying to return NULL Object to the pool!"));
    // With the singleton gone, a late return has to end in a log entry and not in a crash.
    TheObjectPool::Destroy(true);
    TheObjectPool::PutBack(proto.getComponent<PoolObject>());
    EXPECT_TRUE(
        log.contains("[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists."));
}

TEST_F(ObjectPoolTest, VisualEffectsPlayOnlyOnScreenAndRuntimePoolsWork) {
    GameObject& proto = prototype("Puff");
    TheObjectPool& pool = makePool({});
    // No tag is passed: the pool is found under the name of the prototype, Puff.
    pool.RuntimeAdd(&proto, 2, ResizePolicy::LIMIT);
    EXPECT_EQ(TheObjectPool::PlayVFX("Puff", engine::Vec3(-5, 10, 0), engine::math::identity()), nullptr);
    // The screen test is strict, so x = 0 counts as outside and no object is taken from the pool.
    EXPECT_EQ(TheObjectPool::PlayVFX("Puff", engine::Vec3(0, 10, 0), engine::math::identity()), nullptr)
        << "edge is off";
    GameObject* puff = TheObjectPool::PlayVFX("Puff", engine::Vec3(10, 10, 0), engine::math::identity());
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->transform().position(), engine::Vec3(10, 10, 0));

    // Non-pooled objects are destroyed; pooled ones can be switched through their pool.
    GameObject& plain = GameObject::create("Plain");
    ExtensionMethods::CustomDestroy(&plain);
    EXPECT_TRUE(plain.isBeingDestroyed());
    PoolExtensionMethods::PoolSetActive(puff, false);
    EXPECT_FALSE(puff->activeSelf());
    ExtensionMethods::CustomDestroy(puff);
    EXPECT_FALSE(puff->isBeingDestroyed());
    // The object was returned once by PoolSetActive and then passed to CustomDestroy; a count of 2
    // shows that it was not queued a second time.
    EXPECT_EQ(pool.FindPool("Puff")->AvailableObjects.size(), 2u);
}

TEST_F(ObjectPoolTest, TheRenderersMainCameraIsUsedWhenNoLookupIsInstalled) {
    ScreenCamera::SetMainCameraLookup({});
    TheObjectPool& noCamera = makePool({});
    EXPECT_EQ(noCamera.Cam, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to find main Camera on the scene!"));
    // Makes room for the second pool, which would otherwise remove itself as a duplicate and never
    // look for the camera.
    TheObjectPool::Destroy(true);

    auto& cam = engine::GameObject::create("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>();
    TheObjectPool& pool = makePool({});
    ASSERT_NE(pool.Cam, nullptr);
    // A point straight ahead projects to the middle of the screen, so the result does not depend
    // on field of view or aspect.
    engine::Vec3 ahead = cam.transform().position() + cam.transform().forward() * 10.f;
    EXPECT_TRUE(ExtensionMethods::IsOnScreen(pool.Cam, ahead, 0, 0));
}

} // namespace

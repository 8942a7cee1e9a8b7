// Knock-downs in the real game scene: however hard a fighter's ragdoll is thrown at the arena slab,
// its bones stop on it (none is driven into it, or through it to hang underneath and tumble for
// ever), it comes to rest and the fighter stands up again.
#include "game/combat/HitControllerUnit.h"
#include "tests/game_scene/GameSceneTest.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec3;
using gametest::GameSceneTest;

class KnockdownTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        shipped_ = GameContent::levels();
    }
    void TearDown() override {
        GameContent::set(shipped_, GameContent::tuning());
        GameSceneTest::TearDown();
    }
    // One awake enemy standing on the large arena (x from -5.5 to 5.5, z from -2 to 9).
    Redirector& lone(Vec3 at = {0, 0, 3.5f}) {
        LevelDef def;
        def.file = "knockdown.json";
        def.name = "Knockdown";
        def.awakeInit = true;
        def.isLarge = true;
        EnemyDef e;
        e.position = at;
        def.teams.push_back({{e}});
        GameContent::set({def}, GameContent::tuning());
        startFight(0);
        frames(20); // standing on its feet
        return *level().enemies[0]->gameObject().getComponent<Redirector>();
    }
    std::vector<LevelDef> shipped_;
};

// The deepest bone origin of a character below the slab's top (y = 0).
float lowestBone(Redirector& r) {
    float lowest = 1e9f;
    for (engine::Rigidbody* rb : r.hip()->parent()->gameObject().getComponentsInChildren<engine::Rigidbody>())
        lowest = std::min(lowest, rb->position().y);
    return lowest;
}

// A hard hit (the pushes are several hundred impulse units on a 10 kg hip) sends a knocked-down
// fighter's bones at the slab at tens of metres a second and spins the hip.
TEST_F(KnockdownTest, BonesFlungAtTheSlabStopOnItAndTheFighterGetsUp) {
    for (float speed : {20.f, 40.f, 80.f})
        for (float spin : {0.f, 200.f}) {
            SCOPED_TRACE(testing::Message() << speed << " m/s, hip spinning at " << spin << " rad/s");
            Redirector& enemy = lone();
            HitControllerUnit& hit = *enemy.hitController;
            hit.Die();
            frames(1);
            for (engine::Rigidbody* rb :
                 enemy.hip()->parent()->gameObject().getComponentsInChildren<engine::Rigidbody>())
                rb->setVelocity(Vec3(0, -speed, 0));
            hit.rootBody()->setAngularVelocity(Vec3(1, 0, 0.3f) * spin);
            float lowest = 1e9f;
            bool up = false;
            for (int f = 0; f < 60 * 10 && !up; ++f) {
                frames(1);
                lowest = std::min(lowest, lowestBone(enemy));
                up = !hit.IsDead();
            }
            EXPECT_GT(lowest, -0.15f) << "a bone was driven into the slab";
            EXPECT_TRUE(enemy.gameObject().activeSelf()) << "still on the arena";
            EXPECT_TRUE(up) << "it came to rest on the slab and stood up within 10 s";
        }
}

// A bone caught inside the slab near its edge, below the slab's middle (dragged in sideways by the
// body lying on top), is pushed out at the side, not out of the underside to hang beneath it.
TEST_F(KnockdownTest, ABoneCaughtInsideTheSlabNearItsEdgeComesOutAtTheSide) {
    for (const char* name : {"LeftLowerLeg", "Spine"}) {
        SCOPED_TRACE(name);
        Redirector& enemy = lone({4.8f, 0, 3.5f});
        HitControllerUnit& hit = *enemy.hitController;
        hit.Die();
        frames(60); // lying on the slab by its edge
        engine::Rigidbody* caught = nullptr;
        for (engine::Rigidbody* rb :
             enemy.hip()->parent()->gameObject().getComponentsInChildren<engine::Rigidbody>())
            if (rb->gameObject().name() == name) caught = rb;
        ASSERT_TRUE(caught);
        caught->setPosition({5.25f, -0.85f, caught->position().z});
        caught->setVelocity(Vec3(0));
        bool under = false;
        for (int f = 0; f < 120; ++f) {
            frames(1);
            for (engine::Rigidbody* rb :
                 enemy.hip()->parent()->gameObject().getComponentsInChildren<engine::Rigidbody>()) {
                const Vec3 p = rb->position();
                under = under || (std::abs(p.x) < 5.4f && p.y < -1.05f);
            }
        }
        EXPECT_FALSE(under) << "a bone came out under the slab";
    }
}

} // namespace

// The force ray's list of bodies: one entry per entering collider, so a body inside through two
// colliders is pushed twice as hard until both have left; switching the ray off empties it.
#include "game/skills/ForceRay.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace {

using Scripts::Skills::other::ForceRay;

class ForceRayTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ray = &engine::GameObject::create("Ray").addComponent<ForceRay>();
        engine::GameObject& go = engine::GameObject::create("Body");
        go.transform().setPosition({2, 0, 0});
        body = &go.addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        for (float y : {-0.3f, 0.3f}) {
            engine::GameObject& part = engine::GameObject::create("Part", &go.transform());
            part.transform().setLocalPosition({0, y, 0});
            parts.push_back(&part.addComponent<engine::SphereCollider>());
        }
    }
    // The body's speed along x after one physics step of pushing.
    float pushedSpeed() {
        body->setPosition({2, 0, 0}); // the push grows with the distance from the ray
        body->setVelocity(engine::Vec3(0));
        frames(1, 0.02f);
        return body->velocity().x;
    }
    ForceRay* ray = nullptr;
    engine::Rigidbody* body = nullptr;
    std::vector<engine::Collider*> parts;
};

TEST_F(ForceRayTest, EachEnteringColliderCountsUntilItLeaves) {
    ray->onTriggerEnter(*parts[0]);
    float once = pushedSpeed();
    EXPECT_GT(once, 0.f) << "pushed away from the ray";
    ray->onTriggerEnter(*parts[1]);
    EXPECT_EQ(ray->bodies.size(), 2u);
    EXPECT_NEAR(pushedSpeed(), 2.f * once, 0.05f * once) << "twice as hard";
    ray->onTriggerExit(*parts[0]);
    EXPECT_NEAR(pushedSpeed(), once, 0.05f * once);
    ray->onTriggerExit(*parts[1]);
    EXPECT_TRUE(ray->bodies.empty());
    EXPECT_NEAR(pushedSpeed(), 0.f, 1e-4f);
}

TEST_F(ForceRayTest, SwitchingTheRayOffForgetsItsBodies) {
    ray->onTriggerEnter(*parts[0]);
    ray->onTriggerEnter(*parts[1]);
    ray->gameObject().setActive(false);
    EXPECT_TRUE(ray->bodies.empty());
}

} // namespace

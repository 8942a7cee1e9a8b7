// Continuous collision detection: a small body thrown hard at a slab stops on it instead of ending
// inside it or under it, whether Bullet holds its shape as one convex shape (a sphere) or as a
// compound (a capsule turned to lie along X); the sweep only stops a body at what it really
// collides with, and never at a surface it slides along.
#include "platform/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

using ContinuousTest = tftest::PhysicsTest;

// A 1 m slab with its top at y = 0, like the arena.
GameObject& slab(ContinuousTest&, int layer = 0) {
    auto& go = GameObject::create("Slab");
    go.setLayer(layer);
    go.transform().setPosition(Vec3(0, -0.5f, 0));
    go.addComponent<BoxCollider>().setSize(Vec3(10, 1, 10));
    return go;
}

// A shin-sized bone: a thin capsule lying along X (a compound in Bullet: the capsule is turned
// inside it), or a ball as thick.
Rigidbody& bone(Vec3 at, bool capsule, CollisionDetectionMode mode) {
    auto& go = GameObject::create("Bone");
    go.transform().setPosition(at);
    if (capsule) {
        auto& c = go.addComponent<CapsuleCollider>();
        c.setRadius(0.07f);
        c.setHeight(0.45f);
        c.setDirection(0);
    } else {
        go.addComponent<SphereCollider>().setRadius(0.07f);
    }
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(4.f);
    rb.setCollisionDetectionMode(mode);
    return rb;
}

// The lowest point of the bone, however it has turned.
float bottom(const Rigidbody& rb, bool capsule) {
    const Vec3 half = rb.rotation() * Vec3(capsule ? 0.45f * 0.5f - 0.07f : 0.f, 0, 0);
    return rb.position().y - std::abs(half.y) - 0.07f;
}

TEST_F(ContinuousTest, AFastBoneStopsOnTheSlabInsteadOfSinkingThroughIt) {
    for (bool capsule : {false, true})
        for (float speed : {15.f, 40.f, 120.f}) {
            SCOPED_TRACE(testing::Message() << (capsule ? "capsule" : "ball") << ", " << speed << " m/s");
            world().reset();
            slab(*this);
            Rigidbody& swept = bone(Vec3(-2, 1, 0), capsule, CollisionDetectionMode::Continuous);
            Rigidbody& plain = bone(Vec3(2, 1, 0), capsule, CollisionDetectionMode::Discrete);
            for (Rigidbody* rb : {&swept, &plain})
                rb->setVelocity(Vec3(0, -speed, 0));
            float lowest = 1e9f;
            for (int i = 0; i < 60; ++i) {
                steps(1);
                lowest = std::min(lowest, bottom(swept, capsule));
            }
            EXPECT_GT(lowest, -0.12f) << "the swept bone never went deep into the slab";
            EXPECT_GT(bottom(swept, capsule), -0.05f) << "it ends on top";
            EXPECT_LT(bottom(swept, capsule), 0.5f) << "it ends on top";
            // Discrete detection misses the slab at these speeds: the bone ends inside or below it.
            if (speed >= 40.f) {
                EXPECT_LT(bottom(plain, capsule), -0.2f);
            }
        }
}

// Pressed into the slab by a few centimetres (a pile of bodies, a joint pulling), a bone then hit
// downwards still stops in the slab's top rather than going on through it.
TEST_F(ContinuousTest, ABoneAlreadyPressedIntoTheSlabIsNotDrivenThroughIt) {
    for (float depth : {0.02f, 0.05f, 0.1f})
        for (float speed : {15.f, 40.f}) {
            SCOPED_TRACE(testing::Message() << depth << " m in, " << speed << " m/s");
            world().reset();
            slab(*this);
            Rigidbody& rb = bone(Vec3(0, 0.07f - depth, 0), true, CollisionDetectionMode::Continuous);
            rb.setVelocity(Vec3(0, -speed, 0));
            float lowest = 1e9f;
            for (int i = 0; i < 30; ++i) {
                steps(1);
                lowest = std::min(lowest, bottom(rb, true));
            }
            EXPECT_GT(lowest, -depth - 0.1f);
            EXPECT_GT(bottom(rb, true), -0.05f) << "back on top";
        }
}

TEST_F(ContinuousTest, TheSweepStopsOnlyAtWhatTheBodyCollidesWith) {
    enum class Pass { Layer, IgnoredPair, Trigger };
    for (Pass pass : {Pass::Layer, Pass::IgnoredPair, Pass::Trigger}) {
        SCOPED_TRACE(static_cast<int>(pass));
        world().reset();
        GameObject& s = slab(*this, pass == Pass::Layer ? 9 : 0);
        Rigidbody& rb = bone(Vec3(0, 1, 0), true, CollisionDetectionMode::Continuous);
        if (pass == Pass::Layer) Physics::ignoreLayerCollision(9, 0, true);
        if (pass == Pass::IgnoredPair)
            Physics::ignoreCollision(*s.getComponent<Collider>(), *rb.gameObject().getComponent<Collider>());
        if (pass == Pass::Trigger) s.getComponent<Collider>()->setIsTrigger(true);
        rb.setVelocity(Vec3(0, -40, 0));
        steps(10);
        EXPECT_LT(rb.position().y, -3.f) << "fell through what it does not collide with";
        if (pass == Pass::Layer) Physics::ignoreLayerCollision(9, 0, false);
    }
}

TEST_F(ContinuousTest, ABoneSlidingFastAlongTheSlabIsNotHeldBack) {
    float travelled[2] = {};
    for (int i = 0; i < 2; ++i) {
        world().reset();
        slab(*this);
        const auto mode = i == 0 ? CollisionDetectionMode::Discrete : CollisionDetectionMode::Continuous;
        Rigidbody& rb = bone(Vec3(-4, 0.07f, 0), true, mode);
        steps(5); // settled on the slab
        float x0 = rb.position().x;
        rb.setVelocity(Vec3(25, 0, 0));
        steps(10);
        travelled[i] = rb.position().x - x0;
    }
    EXPECT_GT(travelled[0], 2.f);
    EXPECT_NEAR(travelled[1], travelled[0], 0.05f * travelled[0]);
}

} // namespace

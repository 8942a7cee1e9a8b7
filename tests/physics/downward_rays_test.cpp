// Batched downward ray casts must answer every ray exactly as a single ray cast does, on and
// around the edges of boxes of every kind (static, turned, moving, off-centre), other shapes,
// triggers and layers outside the mask.
#include "platform/physics/DownwardRays.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

using DownwardRaysTest = tftest::PhysicsTest;

constexpr int kFloorMask = LayerMask::layer(0) | LayerMask::layer(8);

TEST_F(DownwardRaysTest, AnswerAsSingleRayCastsDo) {
    box("Slab", Vec3(0, -1.5f, 0), Vec3(6, 3, 4), false);
    box("Step", Vec3(3.5f, -0.2f, 1), Vec3(1.2f, 0.4f, 1.2f), false).setLayer(8);
    box("Turned", Vec3(-2.4f, 0.1f, -1.3f), Vec3(1.5f, 0.5f, 0.8f), false)
        .transform()
        .setRotation(math::euler(0, 33, 0));
    box("Tilted", Vec3(1.2f, 0.2f, -2.2f), Vec3(1, 0.6f, 1), false)
        .transform()
        .setRotation(math::euler(20, 10, 35));
    box("OffCentre", Vec3(-3.3f, -0.1f, 1.8f), Vec3(0.8f, 0.4f, 0.8f), false)
        .getComponent<BoxCollider>()
        ->setCenter(Vec3(0.3f, 0, 0.2f));
    box("Falling", Vec3(0.7f, 1.4f, 0.9f), Vec3(0.7f), true).transform().setRotation(math::euler(30, 40, 0));
    box("Thrown", Vec3(-1, 0.4f, 1.1f), Vec3(0.6f), true)
        .getComponent<Rigidbody>()
        ->setVelocity(Vec3(6, 2, -3));
    sphere("Ball", Vec3(2.2f, 0.3f, 0.2f), 0.4f, false);
    box("Trigger", Vec3(-0.5f, 0.2f, -0.4f), Vec3(1), false).getComponent<BoxCollider>()->setIsTrigger(true);
    box("OtherLayer", Vec3(1.8f, 0.2f, 1.6f), Vec3(1), false).setLayer(3);
    steps(3); // the bodies in flight, their broadphase boxes a step behind

    const Vec3 low(-4.5f, 0.9f, -3.f), high(4.5f, 1.1f, 3.f);
    int hit = 0, missed = 0;
    for (float top : {0.9f, 1.1f}) {
        DownwardRays rays(low, high, 2.5f, kFloorMask);
        // A fine grid (steps not a divisor of the boxes' sizes) puts many rays within a
        // millimetre of an edge.
        for (float x = -4.5f; x <= 4.5f; x += 0.0137f)
            for (float z = -3.f; z <= 3.f; z += 0.0419f) {
                const Vec3 origin(x, top, z);
                const bool expected = Physics::raycast(origin, -math::kUp, 2.5f, kFloorMask);
                ASSERT_EQ(rays.hits(origin), expected) << "ray from " << x << ", " << top << ", " << z;
                (expected ? hit : missed) += 1;
            }
        // Outside the area it was made for: cast as usual.
        EXPECT_EQ(rays.hits(Vec3(0, 3, 0)), Physics::raycast(Vec3(0, 3, 0), -math::kUp, 2.5f, kFloorMask));
        EXPECT_FALSE(rays.hits(Vec3(9, 1, 0)));
    }
    EXPECT_GT(hit, 10000);
    EXPECT_GT(missed, 10000);
}

} // namespace

// Force modes, explosions, gravity and kinematic bodies, against numbers worked out by hand
// (one step is 0.02 s; Bullet integrates velocity first, then position).
#include "tests/physics/PhysicsFixture.h"

#include <cmath>

using namespace engine;

namespace {

using ForcesTest = tftest::PhysicsTest;

TEST_F(ForcesTest, EachForceModeChangesVelocityAsExpected) {
    struct Case {
        ForceMode mode;
        float velocityAfterOneStep; // mass 2, push of 10 along x
        float positionAfterOneStep;
    };
    // For mass 2 the speeds are 0.1, 0.2, 5 and 10 m/s. Only Force and Impulse divide by the mass,
    // and only Force and Acceleration multiply by the step. The position is the new speed times
    // 0.02, for example 5 * 0.02 = 0.1 m for the impulse, because velocity is integrated first.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2 * 0.02f, 10.f / 2 * 0.02f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f, 10.f * 0.02f * 0.02f},
        {ForceMode::Impulse, 10.f / 2, 10.f / 2 * 0.02f},
        {ForceMode::VelocityChange, 10.f, 10.f * 0.02f},
    };
    for (const Case& c : cases) {
        // A new world per case keeps the body of the previous case from colliding with this one at
        // the same spot.
        world().reset();
        auto& go = box("Body", Vec3(0), Vec3(1), true, 2.f);
        auto* rb = go.getComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->addForce(Vec3(10, 0, 0), c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterOneStep, 1e-5f) << int(c.mode);
        EXPECT_NEAR(go.transform().position().x, c.positionAfterOneStep, 1e-6f) << int(c.mode);
        EXPECT_FLOAT_EQ(rb->velocity().y, 0.f);
        // A force lasts one step; an impulse is a one-off: the speed then stays.
        steps(1);
        // A force that was not cleared after its step would show here as a doubled speed, 0.2
        // instead of 0.1 for Force.
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterOneStep, 1e-5f) << int(c.mode);
    }
}

TEST_F(ForcesTest, ForceAtAPointOffCentreAlsoTurnsTheBody) {
    auto& go = sphere("Ball", Vec3(0), 0.5f);
    auto* rb = go.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    // No step runs in this test: impulses must show in the velocities as soon as they are added.
    rb->addForceAtPosition(Vec3(0, 0, 1), Vec3(0, 0.5f, 0), ForceMode::Impulse);
    // Sphere of mass 1, radius 0.5: I = 0.4 m r² = 0.1; torque impulse r × J = (0.5, 0, 0).
    EXPECT_NEAR(rb->velocity().z, 1.f, 1e-5f);
    // The torque impulse 0.5 divided by the inertia 0.1 gives 5 rad/s.
    EXPECT_NEAR(rb->angularVelocity().x, 5.f, 1e-4f);
    // VelocityChange skips the inertia, so 1 stays 1 rad/s; as an impulse it would give 10.
    rb->addTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 1.f, 1e-5f);
}

TEST_F(ForcesTest, ExplosionFallsOffLinearlyAndStopsAtItsRadius) {
    struct Case {
        Vec3 body;
        float upwards;
        Vec3 expected; // impulse 10, radius 2, mass 1
    };
    const float k = 1.f / std::sqrt(2.f);
    // The strength is 10 * (1 - distance / 2), so a body 0.5 away gets 7.5 and one 1.5 away gets
    // 2.5. In the last case the distance is still 1, giving 5, while the direction runs from (0,
    // -1, 0) to (1, 0, 0) and so splits evenly between x and y.
    const Case cases[] = {
        {Vec3(0.5f, 0, 0), 0, Vec3(10 * 0.75f, 0, 0)},
        {Vec3(0, 0, -1.5f), 0, Vec3(0, 0, -10 * 0.25f)},
        {Vec3(2.5f, 0, 0), 0, Vec3(0)},            // outside the radius: nothing
        {Vec3(1, 0, 0), 1, Vec3(5 * k, 5 * k, 0)}, // centre lowered by 1 for the direction only
    };
    for (const Case& c : cases) {
        world().reset();
        // The distance is taken to the centre of the ball. Measured to its surface, the first case
        // would be 0.4 away and get 8 instead of 7.5.
        auto& go = sphere("Ball", c.body, 0.1f);
        auto* rb = go.getComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->addExplosionForce(10, Vec3(0), 2, c.upwards, ForceMode::Impulse);
        Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.body.x << "," << c.body.z;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
}

TEST_F(ForcesTest, GravityAndItsSwitch) {
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    auto& falling = sphere("Falling", Vec3(0, 10, 0));
    auto& floating = sphere("Floating", Vec3(5, 10, 0));
    floating.getComponent<Rigidbody>()->setUseGravity(false);
    steps(50); // one second
    // 50 steps of 0.02 s at 9.81 m/s² add up to 9.81 m/s, and the tight tolerance leaves no room
    // for noticeable drag by default.
    EXPECT_NEAR(falling.getComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 10.f);
    // The floating ball is still at rest here, so its speed after another second shows the new
    // gravity alone; the other ball already carries speed from the old one.
    floating.getComponent<Rigidbody>()->setUseGravity(true);
    Physics::setGravity(Vec3(0, -1, 0));
    steps(50);
    EXPECT_NEAR(floating.getComponent<Rigidbody>()->velocity().y, -1.f, 1e-3f);
}

TEST_F(ForcesTest, KinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    floor();
    auto& pusher = box("Pusher", Vec3(-2, 0.5f, 0));
    auto* kin = pusher.getComponent<Rigidbody>();
    kin->setIsKinematic(true);
    auto& crate = box("Crate", Vec3(0, 0.5f, 0));
    steps(10);
    // Read after ten steps, so that any settling on the floor is not counted as pushing.
    const float crateStart = crate.transform().position().x;
    for (int i = 0; i < 50; ++i) {
        // One move per step, 50 * 0.04 = 2 m in all, brings the pusher from x = -2 to 0. Its front
        // face then stands at 0.5 and the crate's centre near 1, so the 0.8 asked for below leaves
        // some slack for overlap.
        pusher.transform().translate(Vec3(0.04f, 0, 0)); // 2 m/s, moved by code
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.f, 1e-4f) << "a kinematic body goes where code puts it";
    EXPECT_GT(crate.transform().position().x, crateStart + 0.8f) << "and shoves what is in its way";
    // Forces do nothing to a kinematic body.
    kin->addForce(Vec3(1000, 0, 0), ForceMode::Impulse);
    // At mass 1 this impulse would carry a dynamic body 20 m in a single step, so even a small
    // leak would show.
    steps(1);
    EXPECT_NEAR(pusher.transform().position().x, 0.f, 1e-4f);
}

TEST_F(ForcesTest, KinematicSwitchAtAnyTimeHoldsAndReleasesABody) {
    auto& go = sphere("Ball", Vec3(0, 10, 0));
    auto* rb = go.getComponent<Rigidbody>();
    steps(10);
    rb->setIsKinematic(true);
    // Read after the switch, with the ball already falling: both the pose and the zero velocity
    // must hold from here on.
    const float held = go.transform().position().y;
    steps(20);
    EXPECT_FLOAT_EQ(go.transform().position().y, held);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    rb->setIsKinematic(false);
    // Ten steps from rest drop the ball by 9.81 * 0.02² * 55 = 0.22 m, about twice what is asked
    // below.
    steps(10);
    EXPECT_LT(go.transform().position().y, held - 0.1f);
}

TEST_F(ForcesTest, MovePositionCarriesAKinematicBodyWithVelocity) {
    auto& go = box("Lift", Vec3(0));
    auto* rb = go.getComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->movePosition(Vec3(0, 1, 0));
    steps(1);
    EXPECT_NEAR(go.transform().position().y, 1.f, 1e-5f);
    // The body covers 1 m in one step of 0.02 s, so it reports 50 m/s. Placing it by its transform
    // is tested separately above.
    EXPECT_NEAR(rb->velocity().y, 1.f / 0.02f, 1e-2f);
}

TEST_F(ForcesTest, CodeThatMovesADynamicBodyTeleportsIt) {
    auto& go = sphere("Ball", Vec3(0, 5, 0));
    steps(5);
    // By now the ball falls at about 1 m/s. Whether or not the teleport keeps that speed, the next
    // step moves it by less than 0.03 m, so the window from 19.9 to 20 shows that it went on from
    // the new place.
    go.transform().setPosition(Vec3(3, 20, 0));
    steps(1);
    EXPECT_NEAR(go.transform().position().x, 3.f, 1e-5f);
    EXPECT_GT(go.transform().position().y, 19.9f);
    EXPECT_LT(go.transform().position().y, 20.f);
}

TEST_F(ForcesTest, SleepStopsABodyAndWakeUpOrAForceStartsIt) {
    auto& go = sphere("Ball", Vec3(0, 5, 0));
    auto* rb = go.getComponent<Rigidbody>();
    steps(1);
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    // Gravity stays on during these steps, so a sleeping body must not be woken by it.
    steps(10);
    EXPECT_TRUE(rb->isSleeping());
    // Taken while asleep, so that the drop checked below can only come from the step after waking.
    const float y = go.transform().position().y;
    rb->wakeUp();
    steps(1);
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_LT(go.transform().position().y, y);
}

TEST_F(ForcesTest, DegenerateInputIsReportedAndTheSimulationKeepsRunning) {
    auto& go = box("Crate", Vec3(0, 5, 0));
    auto* rb = go.getComponent<Rigidbody>();
    // The inverse of the mass enters the solver, so zero is replaced by a tiny positive value and
    // not stored.
    rb->setMass(0);
    EXPECT_TRUE(log.contains("Crate: Rigidbody mass 0 is not positive; using 0.001"));
    EXPECT_FLOAT_EQ(rb->mass(), 0.001f);
    // Restores an ordinary mass, so that the checks below exercise one bad input at a time.
    rb->setMass(3);
    rb->addForce(Vec3(NAN, 0, 0), ForceMode::Impulse);
    EXPECT_TRUE(log.contains("Crate: Rigidbody ignored a non-finite force"));
    auto& ball = GameObject::create("Ball");
    ball.addComponent<SphereCollider>().setRadius(-1);
    ball.addComponent<Rigidbody>();
    steps(1);
    EXPECT_TRUE(log.contains("Ball: collider radius -1 is not valid; using 0.001"));
    // The bad pose must be dropped on the way into physics. The crate then goes on falling from
    // its last good place just under y = 5, which the finite and below 5 checks confirm together.
    go.transform().setPosition(Vec3(NAN, 0, 0));
    steps(10);
    EXPECT_TRUE(log.contains("Crate: transform set to a non-finite pose; the physics pose is kept"));
    EXPECT_TRUE(math::isFinite(go.transform().position()));
    EXPECT_LT(go.transform().position().y, 5.f) << "still falling";
    EXPECT_TRUE(math::isFinite(ball.transform().position()));
}

TEST_F(ForcesTest, ABodyThatBlowsUpIsFrozenInsteadOfPoisoningOthers) {
    floor();
    auto& wild = box("Wild", Vec3(0, 0.5f, 0));
    // Stacked on the wild box, so the contact between them is the path by which bad values could
    // spread.
    auto& calm = box("Calm", Vec3(0, 1.5f, 0));
    steps(5);
    // A speed this large overflows the pose to infinity within a few steps.
    wild.getComponent<Rigidbody>()->setVelocity(Vec3(3e38f, 3e38f, 0));
    // The speed just set is near the largest float but still finite, so it is not refused as
    // non-finite input. No step has used it yet, which makes this the pose the frozen body has to
    // keep exactly.
    const Vec3 before = wild.transform().position();
    steps(5);
    EXPECT_TRUE(log.contains(
        "Wild: Rigidbody reached a non-finite or runaway state; it is frozen at its last finite pose"));
    // A count of zero shows that the neighbour was never frozen itself; its finite pose alone
    // would not prove that.
    EXPECT_EQ(
        log.count(
            "Calm: Rigidbody reached a non-finite or runaway state; it is frozen at its last finite pose"),
        0);
    EXPECT_EQ(wild.transform().position(), before);
    EXPECT_TRUE(wild.getComponent<Rigidbody>()->isFrozenByError());
    EXPECT_TRUE(math::isFinite(wild.transform().position()));
    EXPECT_TRUE(math::isFinite(calm.transform().position()));
}

} // namespace

namespace {

TEST_F(ForcesTest, RenderersGetAnInterpolatedPoseWhileTheTransformKeepsTheSteppedOne) {
    auto& ball = sphere("Ball", Vec3(0, 10, 0));
    auto* rb = ball.getComponent<Rigidbody>();
    rb->setInterpolate(true);
    // Two steps are needed, because the rendered pose blends the last two stepped ones.
    steps(1);
    const float y1 = ball.transform().position().y;
    steps(1);
    const float y2 = ball.transform().position().y;
    ASSERT_LT(y2, y1);
    frames(1, 0.01f); // half a step: no physics step runs
    EXPECT_FLOAT_EQ(ball.transform().position().y, y2) << "game code reads the stepped pose";
    // The ball goes from about 9.99608 to 9.98823, so half a step later the blend is near 9.99215,
    // between the two and behind the stepped pose.
    EXPECT_NEAR(rb->interpolatedPosition().y, (y1 + y2) / 2, 1e-5f);
    // Switching it off takes effect at once, without a further step.
    rb->setInterpolate(false);
    EXPECT_FLOAT_EQ(rb->interpolatedPosition().y, y2);
}

} // namespace

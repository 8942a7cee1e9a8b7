// Joints: a spring that holds or breaks at its break force, hinge and cone limits, fixed joints,
// and bodies nested under other objects (ragdoll bones under a container).
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Prefab.h"
#include "tests/physics/PhysicsFixture.h"

#include <cmath>

using namespace engine;
using tftest::CallbackRecorder;

namespace {

using JointsTest = tftest::PhysicsTest;

TEST_F(JointsTest, SpringHoldsBelowItsBreakForceAndBreaksAboveIt) {
    // k = 100 N/m, m = 1 kg, launched at 2 m/s: the stretch peaks at v/ω = 0.2 m, a pull of 20 N.
    struct Case {
        float breakForce;
        bool breaks;
    };
    // The two limits lie on either side of the 20 N peak, so the same launch must hold in one case
    // and break in the other.
    for (Case c : {Case{25.f, false}, Case{15.f, true}}) {
        world().reset();
        std::vector<std::string> events;
        auto& ball = sphere("Ball", Vec3(0), 0.1f);
        ball.addComponent<CallbackRecorder>(&events);
        auto* rb = ball.getComponent<Rigidbody>();
        rb->setUseGravity(false);
        auto& spring = ball.addComponent<SpringJoint>();
        spring.setSpring(100);
        // Without damping no energy is lost, so the peak stretch can be compared with v/ω.
        spring.setDamper(0);
        spring.setBreakForce(c.breakForce);
        steps(1);
        rb->setVelocity(Vec3(2, 0, 0));
        float farthest = 0;
        // Two seconds cover about three swings of 2π/10 = 0.63 s, so the peak is surely passed.
        for (int i = 0; i < 100; ++i) {
            steps(1);
            farthest = std::max(farthest, ball.transform().position().x);
        }
        // On this branch the spring reference must no longer be used, since the joint component
        // has been removed. The break comes at a stretch of 0.15 m, where v² = 4 - 100 * 0.15² =
        // 1.75. The ball then coasts at about 1.3 m/s for the remaining 1.9 s, well past the 1 m
        // checked.
        if (c.breaks) {
            const std::vector<std::string> expected = {"Ball joint-break 15"};
            EXPECT_EQ(events, expected);
            EXPECT_EQ(ball.getComponent<SpringJoint>(), nullptr) << "a broken joint is removed";
            EXPECT_GT(ball.transform().position().x, 1.f) << "and the ball flies off";
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_NEAR(farthest, 0.2f, 0.02f);
            EXPECT_LT(spring.currentForce(), 25.f);
        }
    }
}

TEST_F(JointsTest, SpringPullsTwoBodiesTogether) {
    auto& a = sphere("A", Vec3(0), 0.1f);
    auto& b = sphere("B", Vec3(1, 0, 0), 0.1f);
    for (auto* go : {&a, &b})
        go->getComponent<Rigidbody>()->setUseGravity(false);
    auto& spring = a.addComponent<SpringJoint>();
    spring.setConnectedBody(b.getComponent<Rigidbody>());
    // The anchor is given by hand, so the spring starts stretched by the full metre between the
    // centres instead of resting at the starting pose.
    spring.setAutoConfigureConnectedAnchor(false);
    spring.setConnectedAnchor(Vec3(0)); // B's centre
    spring.setSpring(50);
    spring.setDamper(5);
    steps(300);
    // Centres this close, with radii of 0.1, also require that the two joined bodies do not
    // collide with each other.
    EXPECT_LT(spring.currentDistance(), 0.05f);
    // Equal masses and no outside force keep the sum of the two x positions at its starting value,
    // 0 + 1.
    EXPECT_NEAR(a.transform().position().x + b.transform().position().x, 1.f, 1e-3f)
        << "equal and opposite pulls";
}

TEST_F(JointsTest, ConstraintJointsBreakWhenTheLoadExceedsTheirBreakForce) {
    // A 1 kg box hanging from a fixed joint loads it with its weight, 9.81 N.
    for (float breakForce : {5.f, 20.f}) {
        world().reset();
        std::vector<std::string> events;
        auto& crate = box("Crate", Vec3(0, 5, 0), Vec3(0.5f));
        crate.addComponent<CallbackRecorder>(&events);
        crate.addComponent<FixedJoint>().setBreakForce(breakForce);
        // Half a second of free fall is about 1.2 m, which takes a released crate from 5 to below
        // 4.
        steps(25);
        if (breakForce < 9.81f) {
            EXPECT_EQ(events, std::vector<std::string>{"Crate joint-break 5"});
            EXPECT_LT(crate.transform().position().y, 4.f);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_NEAR(crate.transform().position().y, 5.f, 0.01f);
            // At rest the joint carries just the weight; the tolerance allows for solver noise.
            EXPECT_NEAR(crate.getComponent<FixedJoint>()->currentForce(), 9.81f, 0.5f);
        }
    }
}

TEST_F(JointsTest, HingeSwingsAboutItsAxisWithinItsLimits) {
    for (bool limited : {false, true}) {
        world().reset();
        // A rod hanging 1 m below a hinge at the origin, turning about z.
        auto& rod = box("Rod", Vec3(0, -1, 0), Vec3(0.1f, 0.1f, 0.1f));
        auto& hinge = rod.addComponent<HingeJoint>();
        hinge.setAnchor(Vec3(0, 1, 0));
        hinge.setAxis(Vec3(0, 0, 1));
        // The limits are set in both rounds, so this switch is the only difference: with it off,
        // the numbers must have no effect.
        hinge.setUseLimits(limited);
        hinge.setLimits(-30, 30);
        steps(1);
        // At 6 m/s the energy is enough to rise v²/2g = 1.8 m, so the free rod swings well past 90
        // degrees but stops short of the top, 2 m up.
        rod.getComponent<Rigidbody>()->setVelocity(Vec3(6, 0, 0));
        float widest = 0, zDrift = 0, lengthDrift = 0;
        for (int i = 0; i < 60; ++i) {
            steps(1);
            Vec3 p = rod.transform().position();
            // Measures the angle from straight down: (0, -1) gives 0 and (1, 0) gives 90 degrees.
            // The absolute value lets both sides of the swing count.
            widest = std::max(widest, std::abs(std::atan2(p.x, -p.y)) * math::kRad2Deg);
            zDrift = std::max(zDrift, std::abs(p.z));
            lengthDrift = std::max(lengthDrift, std::abs(glm::length(p) - 1.f));
        }
        if (limited)
            EXPECT_LT(widest, 36.f); // Bullet's limits give a little under a hard swing
        else
            EXPECT_GT(widest, 90.f);
        EXPECT_LT(zDrift, 0.01f) << "stays in the hinge plane";
        EXPECT_LT(lengthDrift, 0.04f) << "stays on the anchor";
    }
}

TEST_F(JointsTest, ConeTwistKeepsTheSwingInsideItsCone) {
    auto& bone = GameObject::create("Bone");
    bone.transform().setPosition(Vec3(0, -0.5f, 0));
    auto& cap = bone.addComponent<CapsuleCollider>();
    cap.setRadius(0.05f);
    cap.setHeight(1);
    bone.addComponent<Rigidbody>();
    auto& cone = bone.addComponent<ConeTwistJoint>();
    cone.setAnchor(Vec3(0, 0.5f, 0));
    // The twist axis runs along the bone, so leaning it counts as swing and not as twist.
    cone.setTwistAxis(Vec3(0, -1, 0));
    cone.setLimits(20, 20, 10);
    // Gravity pulling sideways leans the bone against the edge of its cone.
    Physics::setGravity(Vec3(9.81f, -2.f, 0));
    // The pull points about 78 degrees away from straight down, far outside the 20 degree cone, so
    // after three seconds the bone must lean on the limit and not hang free.
    steps(150);
    // The bone started upright, so the angle between its up and the world's up is the swing
    // itself.
    EXPECT_NEAR(math::angle(bone.transform().up(), math::kUp), 20.f, 3.f);
    // The anchor is at the world origin, since -0.5 + 0.5 = 0, so the length of the transformed
    // top point is directly how far it drifted.
    EXPECT_LT(glm::length(bone.transform().transformPoint(Vec3(0, 0.5f, 0))), 0.02f)
        << "the top stays on the anchor";
}

TEST_F(JointsTest, FixedJointGluesTwoBodiesTogether) {
    auto& a = box("A", Vec3(0), Vec3(0.5f));
    // Boxes of 0.5 with centres 0.6 apart leave a gap of 0.1, so only the joint, not contact, can
    // carry B along.
    auto& b = box("B", Vec3(0.6f, 0, 0), Vec3(0.5f));
    a.addComponent<FixedJoint>().setConnectedBody(b.getComponent<Rigidbody>());
    Physics::setGravity(Vec3(0));
    steps(1);
    // The push acts at A's centre, off the centre of the pair, so the pair turns as well as rises.
    // At two times mass 1 it rises at about 2.5 m/s on average.
    a.getComponent<Rigidbody>()->addForce(Vec3(0, 5, 1), ForceMode::Impulse);
    steps(50);
    // Turned back into A's frame, the offset stays (0.6, 0, 0) however the pair has turned; in
    // world axes it would not.
    Vec3 offset =
        glm::inverse(a.transform().rotation()) * (b.transform().position() - a.transform().position());
    EXPECT_NEAR(offset.x, 0.6f, 0.02f);
    EXPECT_NEAR(offset.y, 0.f, 0.02f);
    EXPECT_GT(b.transform().position().y, 1.f) << "B was carried along";
}

TEST_F(JointsTest, NestedBodiesWriteTheirWorldPosesAndFollowTheirContainer) {
    floor();
    auto& character = GameObject::create("Character");
    character.transform().setPosition(Vec3(0, 1, 0));
    auto& ragdoll = GameObject::create("Ragdoll", &character.transform());
    auto& hip = GameObject::create("Hip", &ragdoll.transform());
    hip.transform().setLocalPosition(Vec3(0, 0.5f, 0));
    hip.addComponent<SphereCollider>().setRadius(0.15f);
    hip.addComponent<Rigidbody>();
    auto& leg = GameObject::create("Leg", &hip.transform()); // a bone under another bone
    leg.transform().setLocalPosition(Vec3(0, -0.4f, 0));
    auto& legCol = leg.addComponent<CapsuleCollider>();
    legCol.setRadius(0.08f);
    legCol.setHeight(0.5f);
    leg.addComponent<Rigidbody>();
    auto& knee = leg.addComponent<HingeJoint>();
    knee.setConnectedBody(hip.getComponent<Rigidbody>());
    // The leg centre starts at y = 1 + 0.5 - 0.4 = 1.1, which puts the knee at 1.35, between the
    // two bones.
    knee.setAnchor(Vec3(0, 0.25f, 0));
    steps(100);
    for (auto* go : {&hip, &leg}) {
        auto* rb = go->getComponent<Rigidbody>();
        // The body's position is in world space and the leg has three parents, one of them moving.
        // The two agree only if the physics pose is converted through the current pose of the
        // parent.
        EXPECT_LT(glm::length(rb->position() - go->transform().position()), 1e-4f) << go->name();
    }
    EXPECT_LT(leg.transform().position().y, 0.4f) << "the ragdoll collapsed onto the floor";
    // Moving the container by code carries the bones with it.
    const Vec3 hipBefore = hip.transform().position();
    // The bodies are not touched here. The step has to notice that their transforms moved with the
    // container and take the new poses over, instead of writing the old ones back; the tolerance
    // covers the motion of that one step.
    character.transform().translate(Vec3(10, 0, 0));
    steps(1);
    EXPECT_NEAR(hip.transform().position().x, hipBefore.x + 10, 0.05f);
    EXPECT_NEAR(hip.getComponent<Rigidbody>()->position().x, hipBefore.x + 10, 0.05f);
}

} // namespace

namespace {

TEST_F(JointsTest, ACopiedRagdollJointsItsOwnBones) {
    auto& original = GameObject::create("Arm");
    original.transform().setPosition(Vec3(0, 5, 0));
    // A kinematic arm stays where it is placed, so the hand needs a working joint to keep its
    // height.
    original.addComponent<Rigidbody>().setIsKinematic(true);
    original.addComponent<BoxCollider>().setSize(Vec3(0.2f));
    auto& hand = GameObject::create("Hand", &original.transform());
    hand.transform().setLocalPosition(Vec3(0, -0.5f, 0));
    hand.addComponent<BoxCollider>().setSize(Vec3(0.2f));
    hand.addComponent<Rigidbody>();
    auto& wrist = hand.addComponent<HingeJoint>();
    wrist.setConnectedBody(original.getComponent<Rigidbody>());
    wrist.setAnchor(Vec3(0, 0.25f, 0));
    GameObject& copy = instantiate(original, Vec3(10, 5, 0), math::identity());
    auto* copiedWrist = copy.transform().child(0)->gameObject().getComponent<HingeJoint>();
    ASSERT_NE(copiedWrist, nullptr);
    // The reference must point into the copy. A joint still tied to the original's body would be
    // anchored 10 m away.
    EXPECT_EQ(copiedWrist->connectedBody(), copy.getComponent<Rigidbody>());
    steps(50);
    // The hand starts at 5 - 0.5 = 4.5. Without a joint it would have fallen several metres in
    // this second.
    EXPECT_NEAR(copy.transform().child(0)->position().y, 4.5f, 0.05f)
        << "the copied hand hangs from the copied arm";
    EXPECT_NEAR(copy.transform().child(0)->position().x, 10.f, 0.05f);
}

} // namespace

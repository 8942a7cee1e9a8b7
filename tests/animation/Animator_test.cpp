#include "AnimationTestSupport.h"

#include "platform/scene/Time.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {
class AnimatorTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        animtest::loadTestData();
    }
    float chestYaw(Animator& a) {
        return math::signedAngle(math::kForward, a.bone(HumanBone::Chest)->localRotation() * math::kForward,
                                 math::kUp);
    }
};

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
    Animator& a = animtest::makeAnimated("Test");
    a.setTrigger("go");
    frames(1);
    EXPECT_EQ(a.currentStateInfo().name, "Hit");
    EXPECT_TRUE(a.currentStateInfo().isTag("attack"));
    // Back to Idle once the clip has played; the spent trigger does not fire again.
    frames(70);
    EXPECT_EQ(a.currentStateInfo().name, "Idle");
    frames(30);
    EXPECT_EQ(a.currentStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, ExitTimeAndConditionTransitions) {
    Animator& a = animtest::makeAnimated("Test");
    a.play("Hit");
    frames(30, 1.f / 60.f); // half-way: no exit yet
    EXPECT_EQ(a.currentStateInfo().name, "Hit");
    EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.5f, 0.02f);
    frames(32);
    EXPECT_EQ(a.currentStateInfo().name, "Idle");
    EXPECT_FALSE(a.currentStateInfo().isTag("attack"));

    a.setBool("walk", true);
    frames(1);
    EXPECT_EQ(a.currentStateInfo().name, "Walk");
    a.setBool("walk", false);
    frames(1);
    EXPECT_EQ(a.currentStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, CrossFadeBlendsPoseAndReportsNextState) {
    Animator& a = animtest::makeAnimated("Test");
    a.play("Slow", 0, 1.f); // holds the clip's last pose: chest turned 40 degrees
    frames(1);
    a.crossFade("Idle", 0.5f);
    frames(15); // a quarter second into a half-second fade
    EXPECT_TRUE(a.isInTransition());
    EXPECT_EQ(a.nextStateInfo().name, "Idle");
    EXPECT_NEAR(chestYaw(a), 20.f, 3.f);
    frames(20);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_NEAR(chestYaw(a), 0.f, 0.5f);
}

TEST_F(AnimatorTest, PlaybackSpeedAndUnscaledUpdateMode) {
    Animator& a = animtest::makeAnimated("Test");
    a.play("Slow");  // state speed 0.5
    a.setSpeed(2.f); // × 2 = real time
    frames(30);
    EXPECT_NEAR(a.currentStateInfo().normalizedTime, 0.5f, 0.02f);

    // Time scale 0 stops scaled animators; unscaled ones keep going.
    Animator& b = animtest::makeAnimated("Test");
    b.play("Slow");
    b.setUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::setTimeScale(0.f);
    float before = a.currentStateInfo().normalizedTime;
    frames(60);
    EXPECT_FLOAT_EQ(a.currentStateInfo().normalizedTime, before);
    EXPECT_NEAR(b.currentStateInfo().normalizedTime, 0.5f, 0.02f);
    EXPECT_NEAR(chestYaw(b), 20.f, 3.f); // the unscaled pose moved too
}

TEST_F(AnimatorTest, RootMotionMovesTheBodyByTheHipTravel) {
    Animator& a = animtest::makeAnimated("Test", Vec3(1, 0, 0));
    a.transform().setRotation(math::angleAxis(90.f, math::kUp)); // facing +X
    a.setBool("walk", true);
    frames(120); // two loops of 1.5 m
    Vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 1.f + 3.f, 0.05f);
    EXPECT_NEAR(p.z, 0.f, 0.01f);
    // The hips stay in place within the body.
    EXPECT_NEAR(a.bone(HumanBone::Hips)->localPosition().z, 0.f, 1e-5f);

    a.setApplyRootMotion(false);
    frames(60);
    EXPECT_NEAR(a.transform().position().x, p.x, 1e-5f);
    EXPECT_GT(glm::length(a.deltaPosition()), 0.f); // the motion is still reported
}

TEST_F(AnimatorTest, LookAtPassTurnsTheHeadTowardsThePoint) {
    Animator& a = animtest::makeAnimated("Test");
    Vec3 target(3, 1.6f, 0.5f); // to the right
    a.onLookAtPass.subscribe([&](Animator& an) {
        an.setLookAtPosition(target);
        an.setLookAtWeight(1.f, 0.5f);
    });
    frames(2);
    Transform* head = a.bone(HumanBone::Head);
    Vec3 toTarget = glm::normalize(target - head->position());
    EXPECT_LT(math::angle(head->forward(), toTarget), 5.f);
    EXPECT_GT(math::angle(a.bone(HumanBone::Chest)->forward(), math::kForward), 5.f); // the body helped

    // Without a weight this frame the pose is the animation's again.
    a.onLookAtPass.clear();
    frames(1);
    EXPECT_LT(math::angle(head->forward(), math::kForward), 1.f);
}

TEST_F(AnimatorTest, BlendTreeWeightsFollowTheParameters) {
    struct Case {
        Vec2 p;
        std::vector<float> expected;
    };
    std::vector<BlendMotion> m(3);
    m[0].position = {0, 0};
    m[1].position = {0, 1};
    m[2].position = {1, 1};
    const Case cases[] = {
        {{0, 0}, {1, 0, 0}}, // on a motion
        {{0, 1}, {0, 1, 0}},
        {{0, 0.5f}, {0.5f, 0.5f, 0}}, // half-way on an edge
        {{0, -3}, {1, 0, 0}},         // beyond the end: the nearest motion
    };
    std::vector<float> w;
    for (const Case& c : cases) {
        blendTreeWeights(m, c.p, w);
        for (std::size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], c.expected[i], 1e-4f) << c.p.x << "," << c.p.y << " #" << i;
    }

    // In the animator: y = 0.5 between idle (0°) and walk (90° at the end) gives half the turn.
    Animator& a = animtest::makeAnimated("Test");
    a.play("Blend", 0, 0.97f);
    a.setFloat("y", 0.5f);
    frames(1);
    EXPECT_NEAR(chestYaw(a), 45.f, 3.f);
}

TEST_F(AnimatorTest, UnknownNamesAreWarnedOnceAndIgnored) {
    Animator& a = animtest::makeAnimated("Test");
    a.setFloat("nope", 1.f);
    a.setFloat("nope", 2.f);
    a.setInteger("walk", 3); // wrong type
    a.play("Nowhere");
    EXPECT_EQ(log.count("Animator: parameter \"nope\" does not exist"), 1);
    EXPECT_TRUE(log.contains("Animator: parameter \"walk\" is not of type int"));
    EXPECT_TRUE(log.contains("Animator: no state \"Nowhere\" on layer 0"));
    EXPECT_EQ(a.currentStateInfo().name, "Idle");
    EXPECT_FALSE(a.getBool("walk"));
}

} // namespace

/*
 * Tests the assembled fighter in a physics scene: an animated body whose separate physical bones
 * are driven towards the animated skeleton by the ragdoll blender. Each test builds fighters with
 * createFighter, lets them settle for some frames, disturbs them through the animator, the ragdoll
 * state or a rigid body, and then measures the result. Two measures recur: how far physical bones
 * stray from their animated targets, and whether all poses are still finite numbers. Frames run at
 * 60 per second.
 */
#include "game/combat/FighterTemplate.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBlender.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/StickFigureRenderer.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {
class FighterTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no fighter is built
        // without its animations.
        ASSERT_TRUE(AnimationLibrary::instance().ensureLoaded()) << AnimationLibrary::instance().lastError();
        GameObject& floor = GameObject::create("Floor");
        // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0, the
        // height fighters are created at.
        floor.transform().setPosition(Vec3(0, -0.5f, 0));
        floor.addComponent<BoxCollider>().setSize(Vec3(60, 1, 60));
    }
    // Every transform of the scene has a finite pose.
    bool allFinite() {
        bool ok = true;
        world().forEachObject([&](GameObject& go) {
            ok = ok && math::isFinite(go.transform().position()) && math::isFinite(go.transform().rotation());
        });
        return ok;
    }
    // Distance of each physical bone from its animated target.
    float worstBoneError(const FighterParts& f) {
        // The largest distance and not an average, so one stray bone is enough to fail a test. It
        // stays 0 when there are no bones.
        float worst = 0.f;
        for (const auto& b : f.ragdoll->bones())
            worst = std::max(worst, glm::length(b.physical->position() - b.animated->position()));
        return worst;
    }
};

// Pins down child indices, names and layers, since code that finds parts by position in the tree
// breaks when a child is added or reordered.
TEST_F(FighterTest, HierarchyIsWhatTheCombatCodeReliesOn) {
    FighterParts f = createFighter(Vec3(2, 0, 1));
    Transform& root = f.root->transform();
    ASSERT_GE(root.childCount(), 2);
    // Asserted before child(3) is read below; the look point is the fourth child.
    ASSERT_GE(root.child(0)->childCount(), 4);
    EXPECT_EQ(root.child(0)->child(3), f.lookPoint);
    EXPECT_EQ(&root.child(1)->gameObject(), f.body);
    EXPECT_EQ(f.body->layer(), 12);
    for (bool present :
         {f.body->getComponent<Animator>() != nullptr, f.body->getComponent<Rigidbody>() != nullptr,
          f.body->getComponent<Collider>() != nullptr, f.body->getComponent<RagdollBlender>() != nullptr,
          f.body->getComponent<StickFigureRenderer>() != nullptr})
        EXPECT_TRUE(present);
    Transform* container = root.child(1)->child(0);
    EXPECT_EQ(container->gameObject().name(), "Ragdoll");
    EXPECT_EQ(container->child(0), f.hip);
    EXPECT_EQ(f.hip->gameObject().name(), "Hips");
    // The physical bones lie flat under one container instead of nesting like a skeleton: even the
    // head is a sibling of the hips.
    EXPECT_EQ(f.head->parent(), container);
    EXPECT_EQ(f.ragdoll->rootBoneTransform(), f.hip);
    EXPECT_EQ(f.ragdoll->rootBoneRb(), f.hip->gameObject().getComponent<Rigidbody>());
    // The container holds bones and nothing else, so its child count can stand for the bone count.
    EXPECT_EQ(container->childCount(), static_cast<int>(f.bones.size()));
    for (GameObject* b : f.bones) {
        EXPECT_EQ(b->transform().parent(), container) << b->name();
        EXPECT_TRUE(b->getComponent<Rigidbody>() && b->getComponent<Collider>()) << b->name();
    }
    for (GameObject* limb : {f.leftHand, f.rightHand, f.leftFoot, f.rightFoot})
        EXPECT_EQ(limb->transform().parent(), container);
    EXPECT_EQ(f.leftHand->name(), "LeftHand");
    EXPECT_EQ(f.rightFoot->name(), "RightFoot");
    EXPECT_TRUE(f.faces[0]->activeSelf());
    EXPECT_FALSE(f.faces[1]->activeSelf() || f.faces[2]->activeSelf());
    EXPECT_EQ(f.faces[2]->name(), "Face3");

    // The parts read back from the hierarchy alone match, and the look point follows the head.
    FighterParts again = fighterParts(*f.root);
    EXPECT_EQ(again.hip, f.hip);
    EXPECT_EQ(again.head, f.head);
    EXPECT_EQ(again.rightHand, f.rightHand);
    frames(5);
    // The look point is compared only after some frames, as it has to follow the head while the
    // scene runs.
    EXPECT_LT(glm::length(f.lookPoint->position() - f.head->position()), 1e-4f);
    EXPECT_NEAR(f.head->position().x, 2.f, 0.1f);
}

TEST_F(FighterTest, AddComponentsRunsBeforeTheTreeWakes) {
    // Records what its awake() can see. The ragdoll container with its 16 bones must already be
    // there, so components added through the option may look up bones in awake().
    struct Probe : Component {
        bool sawRagdoll = false;
        void awake() override {
            sawRagdoll = transform().childCount() > 0 && transform().child(0)->childCount() == 16;
        }
    };
    Probe* probe = nullptr;
    FighterOptions options;
    options.addComponents = [&](FighterParts& parts) { probe = &parts.body->addComponent<Probe>(); };
    createFighter(Vec3(0), math::identity(), options);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(probe->sawRagdoll);
}

TEST_F(FighterTest, TenIdleFightersStayStandingForAMinute) {
    std::vector<FighterParts> fighters;
    // Two rows of five, 2.5 apart in x and 3 in z, each turned 36 degrees further. Fighter 7
    // stands at x = 2 * 2.5 - 5 = 0, z = 3, turned 252 degrees.
    for (int i = 0; i < 10; ++i)
        fighters.push_back(createFighter(Vec3(float(i % 5) * 2.5f - 5.f, 0, float(i / 5) * 3.f),
                                         math::angleAxis(36.f * float(i), math::kUp)));
    // Starts above any standing hip height, so the first sample replaces it.
    float lowest = 10.f;
    for (int second = 0; second < 60; ++second) {
        frames(60);
        for (const auto& f : fighters)
            lowest = std::min(lowest, f.hip->position().y);
        // Checked every second, so a failure tells when the simulation broke down and the test
        // ends there.
        ASSERT_TRUE(allFinite()) << "after " << second << " s";
    }
    EXPECT_GT(lowest, 0.6f);
    for (const auto& f : fighters)
        EXPECT_LT(worstBoneError(f), 0.1f);
}

TEST_F(FighterTest, DeadFallsAndDefaultWithReviveUpStandsUpAgain) {
    FighterParts f = createFighter(Vec3(0));
    frames(30);
    // Knocked down the way the hit controller does it.
    f.ragdoll->beginTransitionToState("dead");
    f.animator->setBool("dead", true);
    // The body stops moving by animation or physics and no longer collides, so the ragdoll can
    // fall on its own without the upright body getting in its way.
    f.animator->setApplyRootMotion(false);
    f.bodyRb->setIsKinematic(true);
    f.bodyCollider->setEnabled(false);
    // Pushes the hips backwards, as the fighter faces +Z.
    f.ragdoll->rootBoneRb()->addForce(Vec3(0, 0, -150), ForceMode::Impulse);
    frames(150);
    EXPECT_EQ(f.ragdoll->state(), "dead");
    EXPECT_LT(f.hip->position().y, 0.4f);
    EXPECT_TRUE(allFinite());

    // Stand up where the ragdoll lies.
    Vec3 hip = f.hip->position();
    // The body's origin is at floor level, so only x and z come from the hips; taking their y as
    // well would lift the fighter off the floor.
    f.bodyRb->setPosition(Vec3(hip.x, 0, hip.z));
    f.bodyRb->setIsKinematic(false);
    f.bodyCollider->setEnabled(true);
    f.animator->setApplyRootMotion(true);
    f.animator->setBool("dead", false);
    // Clearing "dead" alone doesn't ask for the get-up animation; this trigger does.
    f.animator->setTrigger("reviveUp");
    f.ragdoll->beginTransitionToState("default");
    frames(10);
    EXPECT_EQ(f.animator->currentStateInfo().name, "GetUp");
    // Three seconds after the revive in all, enough for GetUp to end and the bones to catch up
    // with the standing pose.
    frames(170);
    EXPECT_EQ(f.animator->currentStateInfo().name, "Default");
    EXPECT_GT(f.hip->position().y, 0.6f);
    EXPECT_LT(worstBoneError(f), 0.12f);
}

TEST_F(FighterTest, AHitDisplacesABoneAndThePoseComesBack) {
    FighterParts f = createFighter(Vec3(0));
    frames(30);
    Transform* chest = &f.bones[2]->transform();
    Vec3 before = chest->position();
    f.bones[2]->getComponent<Rigidbody>()->addForce(Vec3(60, 0, 0), ForceMode::Impulse);
    // Measured twice: after three frames the push must show, and after a further second and a half
    // it must have faded. A ragdoll too stiff fails the first check, one too weak the second.
    frames(3);
    EXPECT_GT(glm::length(chest->position() - before), 0.05f);
    frames(90);
    EXPECT_LT(worstBoneError(f), 0.06f);
    // Compares with a fixed place in the world, so any movement of the idle pose itself counts
    // too.
    EXPECT_LT(glm::length(chest->position() - before), 0.08f);
}

TEST_F(FighterTest, CastyllFollowsTheAnimationOnItsOwnLayerAndBack) {
    FighterParts f = createFighter(Vec3(0));
    frames(10);
    f.ragdoll->beginTransitionToState("castyll");
    frames(20);
    // Every bone changes layer with the ragdoll state: 14 in "castyll", 11 in "default". The body
    // has its own layer, 12.
    for (GameObject* b : f.bones)
        EXPECT_EQ(b->layer(), 14) << b->name();
    EXPECT_LT(worstBoneError(f), 0.03f);
    f.ragdoll->beginTransitionToState("default");
    // No frame runs in between, so the layers must change within the call itself.
    for (GameObject* b : f.bones)
        EXPECT_EQ(b->layer(), 11) << b->name();
    // An unknown state is logged and ignored, leaving the current state in force.
    f.ragdoll->beginTransitionToState("flying");
    EXPECT_TRUE(log.contains("RagdollBlender: no ragdoll state \"flying\" on Body"));
    EXPECT_EQ(f.ragdoll->state(), "default");
}

TEST_F(FighterTest, RootMotionWalksTheBodyThroughItsRigidBody) {
    FighterParts f = createFighter(Vec3(0));
    frames(30);
    // Taken after settling, so only the walk is measured: 2 s at 1.1 m/s gives the 2.2 expected
    // below.
    Vec3 start = f.bodyRb->position();
    f.animator->setFloat("velocity", 1.f);
    f.animator->setFloat("direction", 0.f);
    frames(120); // walking at 1.1 m/s after a short blend in
    Vec3 moved = f.bodyRb->position() - start;
    EXPECT_NEAR(moved.z, 2.2f, 0.3f);
    EXPECT_NEAR(moved.x, 0.f, 0.05f);
    EXPECT_GT(f.hip->position().y, 0.6f);
    // The hips may trail the body a little, but must cover most of the distance.
    EXPECT_GT(f.hip->position().z, start.z + 1.5f); // the ragdoll came along
}

} // namespace

namespace {
TEST_F(FighterTest, PuttingTheBodyElsewhereBringsTheRagdollAlongCalmly) {
    FighterParts f = createFighter(Vec3(0));
    frames(30);
    f.bodyRb->setPosition(Vec3(0, 0, 6)); // as a revive puts the player back on the arena
    frames(5);
    EXPECT_LT(worstBoneError(f), 0.1f);
    // Shows that the bones were carried along and not dragged by their drives: covering 6 m in 5
    // frames would take about 72 m/s.
    for (GameObject* b : f.bones)
        EXPECT_LT(glm::length(b->getComponent<Rigidbody>()->velocity()), 3.f) << b->name();
    EXPECT_TRUE(allFinite());
}
} // namespace

namespace {
TEST_F(FighterTest, ABigFighterStandsAndWalksAtItsSize) {
    FighterOptions options;
    options.scale = 1.5f;
    FighterParts f = createFighter(Vec3(0), math::identity(), options);
    frames(120);
    // Hip height grows with the scale: 1.5 * 0.92 = 1.38.
    EXPECT_NEAR(f.hip->position().y, 1.5f * 0.92f, 0.12f);
    EXPECT_LT(worstBoneError(f), 0.1f);
    Vec3 start = f.bodyRb->position();
    f.animator->setFloat("velocity", 1.f);
    frames(120);
    // The stride grows as well: the same two seconds of walking cover 1.5 * 2.2 = 3.3, and the
    // tolerance is scaled from 0.3 to 0.45.
    EXPECT_NEAR(f.bodyRb->position().z - start.z, 1.5f * 2.2f, 0.45f);
    EXPECT_TRUE(allFinite());
}
} // namespace

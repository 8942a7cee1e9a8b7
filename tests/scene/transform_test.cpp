// Transforms: world values through parents, reparenting and child order.
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using TransformTest = tftest::EngineTest;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPositionFollowsParentRotationAndScale) {
    GameObject& parent = GameObject::create("P");
    parent.transform().setPosition(Vec3(10, 0, 0));
    parent.transform().setRotation(math::euler(0, 90, 0));
    parent.transform().setLocalScale(Vec3(2));
    GameObject& child = GameObject::create("C", &parent.transform());
    child.transform().setLocalPosition(Vec3(0, 0, 1));
    // +Z of the parent points along world +X after a 90 degree turn about Y; scale doubles it.
    expectNear(child.transform().position(), Vec3(12, 0, 0));
    expectNear(child.transform().forward(), Vec3(1, 0, 0));
    child.transform().setPosition(Vec3(10, 4, 0));
    expectNear(child.transform().localPosition(), Vec3(0, 2, 0));
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseUnlessAskedNot) {
    GameObject& a = GameObject::create("A");
    a.transform().setPosition(Vec3(5, 0, 0));
    GameObject& b = GameObject::create("B");
    b.transform().setPosition(Vec3(1, 1, 1));
    b.transform().setParent(&a.transform());
    expectNear(b.transform().position(), Vec3(1, 1, 1));
    expectNear(b.transform().localPosition(), Vec3(-4, 1, 1));
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), Vec3(-4, 1, 1));
}

// World poses are cached: every change above a transform must reach it, however deep, and a read
// in between must not leave a stale value behind.
TEST_F(TransformTest, CachedWorldPoseFollowsEveryChangeAbove) {
    GameObject& a = GameObject::create("A");
    GameObject& b = GameObject::create("B", &a.transform());
    GameObject& c = GameObject::create("C", &b.transform());
    c.transform().setLocalPosition(Vec3(0, 0, 1));
    expectNear(c.transform().position(), Vec3(0, 0, 1)); // cached now, with its parents
    a.transform().setPosition(Vec3(3, 0, 0));
    expectNear(c.transform().position(), Vec3(3, 0, 1));
    expectNear(b.transform().position(), Vec3(3, 0, 0));
    b.transform().setLocalRotation(math::euler(0, 90, 0)); // B read clean, C still stale
    expectNear(c.transform().position(), Vec3(4, 0, 0));
    expectNear(c.transform().forward(), Vec3(1, 0, 0));
    a.transform().setLocalScale(Vec3(1, 2, 3));
    expectNear(c.transform().lossyScale(), Vec3(1, 2, 3));
    expectNear(c.transform().transformPoint(Vec3(0, 1, 0)), Vec3(4, 2, 0));

    GameObject& d = GameObject::create("D");
    d.transform().setPosition(Vec3(0, 10, 0));
    c.transform().setParent(&d.transform(), false);
    expectNear(c.transform().position(), Vec3(0, 10, 1));
    d.transform().setPosition(Vec3(0, 20, 0));
    expectNear(c.transform().position(), Vec3(0, 20, 1));
    a.transform().setPosition(Vec3(-50, 0, 0)); // the old parent chain no longer moves it
    expectNear(c.transform().position(), Vec3(0, 20, 1));
}

TEST_F(TransformTest, ChildrenKeepOrderAndFindByPath) {
    GameObject& root = GameObject::create("Root");
    GameObject& c0 = GameObject::create("Zero", &root.transform());
    GameObject& c1 = GameObject::create("One", &root.transform());
    GameObject::create("Deep", &c1.transform());
    EXPECT_EQ(root.transform().child(0), &c0.transform());
    EXPECT_EQ(root.transform().child(1), &c1.transform());
    EXPECT_EQ(root.transform().child(2), nullptr);
    EXPECT_NE(root.transform().find("One/Deep"), nullptr);
    EXPECT_EQ(root.transform().find("One/Missing"), nullptr);
    c1.transform().setAsFirstSibling();
    EXPECT_EQ(root.transform().child(0), &c1.transform());
    // A parent cannot become its own descendant's child.
    root.transform().setParent(&c1.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
}

TEST_F(TransformTest, EulerRoundTrip) {
    Vec3 e(10, 250, 30);
    expectNear(math::eulerAngles(math::euler(e)), e);
    EXPECT_NEAR(math::signedAngle(Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)), 90.f, 1e-3f);
    EXPECT_NEAR(math::signedAngle(Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0)), -90.f, 1e-3f);
    expectNear(math::lookRotation(Vec3(1, 0, 0)) * math::kForward, Vec3(1, 0, 0));
}

} // namespace

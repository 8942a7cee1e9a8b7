// The same scene, inputs and seed give bit-identical transforms after 1000 steps, also when the
// world was reset in between; settings start afresh after a reset.
#include "platform/core/Random.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "tests/physics/PhysicsFixture.h"

#include <cstring>

using namespace engine;

namespace {

using DeterminismTest = tftest::PhysicsTest;

// Kicks its body with a random impulse every half second and counts its contacts.
class Kicker : public Component {
  public:
    // The counter belongs to the caller and is written through this pointer during steps, so it
    // must outlive the stepping.
    explicit Kicker(int* contacts) : contacts_(contacts) {}
    void fixedUpdate() override {
        // Counts before testing, so kicks fall on steps 25, 50 and so on: 40 kicks per body in
        // 1000 steps.
        if (++steps_ % 25 != 0) return;
        // The draws come from the shared generator, so the order in which bodies update is part of
        // what must repeat. C++ leaves the evaluation order of the three arguments open, which
        // does no harm while both runs come from the same build.
        Vec3 kick(Random::range(-3.f, 3.f), Random::range(2.f, 6.f), Random::range(-3.f, 3.f));
        getComponent<Rigidbody>()->addForce(kick, ForceMode::Impulse);
    }
    void onCollisionEnter(const Collision&) override { ++*contacts_; }

  private:
    int* contacts_;
    int steps_ = 0;
};

// Holds seven raw float patterns per object. Comparing bits instead of floats tells 0 from -0 and
// lets no tolerance hide a drift.
struct Snapshot {
    std::vector<std::uint32_t> bits;
    int contacts = 0;
};

// The order of creation and of random draws is part of the scene: adding or swapping a draw
// changes every later value. Clearing the list matters on the second call, when it still points to
// objects of the world that was reset.
Snapshot runScene(std::vector<GameObject*>& objects) {
    Random::seed(777);
    Snapshot snap;
    objects.clear();
    auto& ground = GameObject::create("Floor");
    ground.transform().setPosition(Vec3(0, -0.5f, 0));
    ground.addComponent<BoxCollider>().setSize(Vec3(20, 1, 20));
    for (int i = 0; i < 12; ++i) {
        auto& go = GameObject::create("Thing" + std::to_string(i));
        go.transform().setPosition(
            Vec3(Random::range(-3.f, 3.f), Random::range(0.5f, 4.f), Random::range(-3.f, 3.f)));
        go.transform().setEulerAngles(Vec3(Random::range(0.f, 90.f), Random::range(0.f, 90.f), 0));
        switch (i % 3) {
        case 0:
            go.addComponent<BoxCollider>().setSize(Vec3(0.5f));
            break;
        case 1:
            go.addComponent<SphereCollider>().setRadius(0.3f);
            break;
        default: {
            auto& c = go.addComponent<CapsuleCollider>();
            c.setRadius(0.2f);
            c.setHeight(0.8f);
        }
        }
        go.addComponent<Rigidbody>().setMass(Random::range(0.5f, 3.f));
        go.addComponent<Kicker>(&snap.contacts);
        objects.push_back(&go);
    }
    // A chain of two bones hanging from a hinge and a cone.
    auto& upper = GameObject::create("Upper");
    upper.transform().setPosition(Vec3(5, 3, 0));
    upper.addComponent<BoxCollider>().setSize(Vec3(0.2f, 1, 0.2f));
    upper.addComponent<Rigidbody>();
    // No connected body is set, so this end is held in the world, at y = 3 + 0.5.
    auto& shoulder = upper.addComponent<ConeTwistJoint>();
    shoulder.setAnchor(Vec3(0, 0.5f, 0));
    auto& lower = GameObject::create("Lower", &upper.transform());
    lower.transform().setLocalPosition(Vec3(0, -1, 0));
    lower.addComponent<BoxCollider>().setSize(Vec3(0.2f, 1, 0.2f));
    lower.addComponent<Rigidbody>();
    auto& elbow = lower.addComponent<HingeJoint>();
    // The lower centre starts at y = 3 - 1 = 2 and its anchor at 2.5, which is just the bottom end
    // of the upper bone, so the joint starts without strain.
    elbow.setConnectedBody(upper.getComponent<Rigidbody>());
    elbow.setAnchor(Vec3(0, 0.5f, 0));
    elbow.setUseLimits(true);
    elbow.setLimits(-10, 120);
    lower.addComponent<Kicker>(&snap.contacts);
    objects.push_back(&upper);
    objects.push_back(&lower);

    // Each frame lasts exactly one fixed step, so 1000 frames give the 1000 steps the test checks.
    World::current().runFrames(1000, Time::fixedDeltaTime());
    for (GameObject* go : objects) {
        Vec3 p = go->transform().position();
        Quat q = go->transform().rotation();
        float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        for (float v : values) {
            std::uint32_t b;
            // Copying the bytes reads the pattern without a cast that would break the aliasing
            // rules.
            std::memcpy(&b, &v, sizeof b);
            snap.bits.push_back(b);
        }
    }
    return snap;
}

TEST_F(DeterminismTest, SameSceneAndSeedGiveBitIdenticalTransformsAfter1000Steps) {
    std::vector<GameObject*> objects;
    Snapshot first = runScene(objects);
    EXPECT_EQ(Physics::stepCount(), 1000);
    // Guards against a vacuous pass: bodies that never touch would not exercise the contact
    // solver.
    EXPECT_GT(first.contacts, 12) << "the scene really collides";
    world().reset();
    Snapshot second = runScene(objects);
    EXPECT_EQ(first.bits, second.bits);
    EXPECT_EQ(first.contacts, second.contacts);
}

TEST_F(DeterminismTest, ResetStartsTheWorldAfreshWithDefaultSettings) {
    Physics::setGravity(Vec3(0, -1, 0));
    Physics::ignoreLayerCollision(1, 2);
    box("Crate", Vec3(0));
    steps(3);
    EXPECT_EQ(Physics::stepCount(), 3);
    // Both settings, the step counter and the crate now differ from a fresh world, so each check
    // below has something to undo. In three steps at gravity 1 the crate falls only 0.0024 m, so a
    // leftover body would still be inside the query sphere.
    world().reset();
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(1, 2));
    EXPECT_EQ(Physics::stepCount(), 0);
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0), 1).empty()) << "bodies of destroyed objects are gone";
}

} // namespace

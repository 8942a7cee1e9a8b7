// Ten humanoid ragdolls (11 capsule bodies and 10 hinge / cone-twist joints each) on a platform,
// each kicked upward every 0.5 s of simulated time, stepped at 50 Hz: once through the engine's
// physics components (contact tracking and callbacks on, inside the frame loop) and once on bare
// Bullet with the same bodies, shapes, joints and solver settings. Prints the cost per step of
// both and their ratio.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h" // for its manifold count only
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

constexpr int kRagdolls = 10;
// Fixed step shared by both scenes, in seconds. It also enters the bare scene's angular damping,
// so changing it changes that value too.
constexpr float kStep = 0.02f;
constexpr int kKickEvery = 25; // steps: 0.5 s
// Both scenes read this at the moment of a kick, not when they are built, so a new value applies
// from the next kick on.
float g_kick = 15.f;           // upward impulse on the pelvis, N·s (varied a little between paired runs)
constexpr float kDeg = 3.14159265f / 180.f;

enum class JointKind { None, Cone, Hinge };

struct Bone {
    const char* name;
    // Index into kBones, or -1 for the root. The index is read only after bones with
    // JointKind::None are skipped, so -1 never reaches an array.
    int parent;
    Vec3 position; // standing pose, feet at y = 0
    // The height is that of the cylinder between the two caps. The head, with 0.3 and radius 0.1,
    // is therefore 0.5 long from end to end.
    float radius, height;
    // 0 is x and 1 is y. The bare scene builds a y capsule for any value other than 0, so a z bone
    // would need a new case there.
    int axis; // capsule direction
    JointKind joint;
    Vec3 anchor;    // world, in the standing pose
    Vec3 jointAxis; // hinge axis or cone twist axis
};

// Both scenes are built from this table, and their joint loops run to a fixed 11, so a new bone
// means changing those bounds too. The pelvis has to stay at index 0, because the kick goes to
// that entry.
const Bone kBones[11] = {
    {"Pelvis", -1, {0, 1.0f, 0}, 0.15f, 0.4f, 0, JointKind::None, {}, {}},
    {"Chest", 0, {0, 1.37f, 0}, 0.15f, 0.45f, 1, JointKind::Cone, {0, 1.15f, 0}, {0, 1, 0}},
    {"Head", 1, {0, 1.78f, 0}, 0.1f, 0.3f, 1, JointKind::Cone, {0, 1.62f, 0}, {0, 1, 0}},
    {"UpperArmL", 1, {-0.37f, 1.5f, 0}, 0.06f, 0.32f, 0, JointKind::Cone, {-0.2f, 1.5f, 0}, {-1, 0, 0}},
    {"LowerArmL", 3, {-0.69f, 1.5f, 0}, 0.05f, 0.32f, 0, JointKind::Hinge, {-0.53f, 1.5f, 0}, {0, 1, 0}},
    {"UpperArmR", 1, {0.37f, 1.5f, 0}, 0.06f, 0.32f, 0, JointKind::Cone, {0.2f, 1.5f, 0}, {1, 0, 0}},
    {"LowerArmR", 5, {0.69f, 1.5f, 0}, 0.05f, 0.32f, 0, JointKind::Hinge, {0.53f, 1.5f, 0}, {0, 1, 0}},
    {"UpperLegL", 0, {-0.12f, 0.7f, 0}, 0.08f, 0.46f, 1, JointKind::Cone, {-0.12f, 0.93f, 0}, {0, -1, 0}},
    {"LowerLegL", 7, {-0.12f, 0.25f, 0}, 0.06f, 0.46f, 1, JointKind::Hinge, {-0.12f, 0.47f, 0}, {1, 0, 0}},
    {"UpperLegR", 0, {0.12f, 0.7f, 0}, 0.08f, 0.46f, 1, JointKind::Cone, {0.12f, 0.93f, 0}, {0, -1, 0}},
    {"LowerLegR", 9, {0.12f, 0.25f, 0}, 0.06f, 0.46f, 1, JointKind::Hinge, {0.12f, 0.47f, 0}, {1, 0, 0}},
};
// Limits in degrees. The engine joints get them as they are; the Bullet constraints need radians
// and multiply by kDeg.
constexpr float kSwing = 35.f, kTwist = 20.f, kHingeMin = 0.f, kHingeMax = 120.f;

Vec3 ragdollOrigin(int i) {
    // Places the ragdolls from x = -9 to 7.2, well inside the platform's ±15. An outstretched arm
    // ends at 0.69 + 0.16 + 0.05 = 0.9, so 1.8 is just the width of one ragdoll. The lower legs
    // end at 0.25 - 0.23 - 0.06 = -0.04, and the lift of 0.05 starts them 0.01 above the platform.
    return Vec3(float(i - kRagdolls / 2) * 1.8f, 0.05f, 0);
}

// ---------------------------------------------------------------- through the engine

// Counts contacts, so the callbacks run as they would in the game.
class ContactCounter : public engine::Component {
  public:
    // One total for every counter in the scene, kept in a static so that it can be read without
    // looking up the components.
    static inline long long contacts = 0;
    void onCollisionEnter(const engine::Collision& c) override { contacts += c.contactCount(); }
    void onCollisionStay(const engine::Collision& c) override { contacts += c.contactCount(); }
    void onCollisionExit(const engine::Collision&) override { ++contacts; }
};

// Kicks the pelvis upward every 0.5 s, from the physics step as game code would.
class Kicker : public engine::Component {
  public:
    void fixedUpdate() override {
        // Counting before the test puts the first kick on step 25, not on the first step.
        // BareScene::step counts the same way, which keeps the kicks of both scenes on the same
        // step numbers.
        if (++steps_ % kKickEvery == 0)
            getComponent<engine::Rigidbody>()->addForce(Vec3(0, g_kick, 0), engine::ForceMode::Impulse);
    }

  private:
    int steps_ = 0;
};

void buildEngineScene() {
    using namespace engine;
    auto& platform = GameObject::create("Platform");
    platform.transform().setPosition(Vec3(0, -0.5f, 0));
    // Full edge lengths, while btBoxShape in the bare scene takes half of them. With the centre at
    // y = -0.5 the top face lies at y = 0.
    platform.addComponent<BoxCollider>().setSize(Vec3(30, 1, 6));
    for (int r = 0; r < kRagdolls; ++r) {
        auto& root = GameObject::create("Character" + std::to_string(r));
        root.transform().setPosition(ragdollOrigin(r));
        auto& container = GameObject::create("Ragdoll", &root.transform());
        std::vector<GameObject*> bones;
        for (const Bone& b : kBones) {
            auto& go = GameObject::create(b.name, &container.transform());
            // All bones are siblings under the container instead of nested along the skeleton, so
            // the table's positions can be used directly as local positions.
            go.transform().setLocalPosition(b.position);
            auto& cap = go.addComponent<CapsuleCollider>();
            cap.setRadius(b.radius);
            // Adds the two caps to the cylinder height, where Bullet's capsule constructors take
            // the cylinder alone.
            cap.setHeight(b.height + 2 * b.radius);
            cap.setDirection(b.axis);
            go.addComponent<Rigidbody>();
            go.addComponent<ContactCounter>();
            bones.push_back(&go);
        }
        bones[0]->addComponent<Kicker>();
        // Joints need a second pass: the parent's Rigidbody has to exist before a joint can be
        // connected to it.
        for (std::size_t i = 0; i < 11; ++i) {
            const Bone& b = kBones[i];
            if (b.joint == JointKind::None) continue;
            Rigidbody* parent = bones[std::size_t(b.parent)]->getComponent<Rigidbody>();
            // The bones start unrotated, so a subtraction is enough to bring the anchor into the
            // bone's own space. For the head, 1.62 - 1.78 = -0.16, a point below its centre.
            Vec3 anchor = b.anchor - b.position;
            if (b.joint == JointKind::Cone) {
                auto& j = bones[i]->addComponent<ConeTwistJoint>();
                j.setConnectedBody(parent);
                j.setAnchor(anchor);
                j.setTwistAxis(b.jointAxis);
                j.setLimits(kSwing, kSwing, kTwist);
            } else {
                auto& j = bones[i]->addComponent<HingeJoint>();
                j.setConnectedBody(parent);
                j.setAnchor(anchor);
                j.setAxis(b.jointAxis);
                j.setUseLimits(true);
                j.setLimits(kHingeMin, kHingeMax);
            }
        }
    }
}

// ---------------------------------------------------------------- bare Bullet

btMatrix3x3 basis(Vec3 primary, int column) {
    // The same frames the engine builds: hinge axis as z, twist axis as x.
    btVector3 p(primary.x, primary.y, primary.z);
    // The axis must not be zero. Only the pelvis has an empty one in the table, and it is skipped
    // before this call.
    p.normalize();
    btVector3 hint = column == 2 ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    // Removes the part of the hint that lies along p, leaving a vector perpendicular to it.
    btVector3 s = hint - p * hint.dot(p);
    // Nothing is left when the hint is parallel to p, and normalizing that would divide by zero.
    // The knee axis (1, 0, 0) equals the hinge hint, so it takes (0, 1, 0) instead; an upright
    // twist axis equals the other hint and takes (1, 0, 0).
    if (s.length2() < 1e-8f) {
        btVector3 alt = std::abs(p.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
        s = alt - p * alt.dot(p);
    }
    s.normalize();
    btVector3 x, y, z;
    if (column == 2) {
        z = p;
        x = s;
        // The order of the cross product keeps the frame right-handed. For the knee, z = (1, 0, 0)
        // and x = (0, 1, 0) give y = (0, 0, 1).
        y = z.cross(x);
    } else {
        x = p;
        y = s;
        z = x.cross(y);
    }
    // The constructor takes its values row by row, so this layout makes x, y and z the columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Bullet keeps plain pointers to what it is given, so this struct owns everything and the member
// order matters. Members are destroyed in reverse: joints, then bodies, then shapes, then the
// world, and last the solver, broadphase, dispatcher and configuration it uses.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btRigidBody*> pelvises;
    long long steps = 0;

    BareScene() {
        // Set before any body is added, since a body takes over the world's gravity in
        // addRigidBody.
        world.setGravity(btVector3(0, -9.81f, 0));
        auto ground = std::make_unique<btBoxShape>(btVector3(15, 0.5f, 3));
        auto groundBody =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, ground.get()));
        groundBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        groundBody->setFriction(std::sqrt(0.6f));
        world.addRigidBody(groundBody.get());
        shapes.push_back(std::move(ground));
        bodies.push_back(std::move(groundBody));
        // Same angular damping as the engine's default angular drag of 0.05.
        const float angularDamping = 1.f - std::pow(1.f - 0.05f * kStep, 1.f / kStep);
        for (int r = 0; r < kRagdolls; ++r) {
            std::vector<btRigidBody*> bones;
            for (const Bone& b : kBones) {
                btCollisionShape* shape =
                    b.axis == 0 ? static_cast<btCollisionShape*>(new btCapsuleShapeX(b.radius, b.height))
                                : new btCapsuleShape(b.radius, b.height);
                shapes.emplace_back(shape);
                btVector3 inertia;
                // A body with mass needs its inertia passed in as well; left at zero, Bullet would
                // not let it rotate.
                shape->calculateLocalInertia(1, inertia);
                auto body = std::make_unique<btRigidBody>(
                    btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape, inertia));
                Vec3 p = ragdollOrigin(r) + b.position;
                body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                // The constructor started both transforms at the identity, and setWorldTransform
                // moves only one of them.
                body->setInterpolationWorldTransform(body->getWorldTransform());
                body->setSleepingThresholds(0.2f, 0.25f);
                // Bullet scales velocity by (1 - damping)^dt. A drag of 0.05 leaves 1 - 0.05 *
                // 0.02 = 0.999 per step, or 0.999^50 ≈ 0.951 per second, so the damping comes to
                // about 0.049.
                body->setDamping(0, angularDamping);
                // The engine averages friction (0.6 each); Bullet multiplies: √0.6 gives the same 0.6.
                body->setFriction(std::sqrt(0.6f));
                world.addRigidBody(body.get());
                bones.push_back(body.get());
                bodies.push_back(std::move(body));
            }
            pelvises.push_back(bones[0]);
            for (std::size_t i = 0; i < 11; ++i) {
                const Bone& b = kBones[i];
                if (b.joint == JointKind::None) continue;
                const Bone& parent = kBones[std::size_t(b.parent)];
                btRigidBody& child = *bones[i];
                btRigidBody& up = *bones[std::size_t(b.parent)];
                btMatrix3x3 m = basis(b.jointAxis, b.joint == JointKind::Hinge ? 2 : 0);
                // The same world point seen from each body; the ragdoll's origin cancels out. For
                // the chest that is y = -0.22 in its own space and 0.15 in the pelvis.
                Vec3 inChild = b.anchor - b.position, inParent = b.anchor - parent.position;
                // Both frames share one rotation because both bodies start unrotated. The joint
                // angle is thus zero in the standing pose, which puts the hinges at their lower
                // limit.
                btTransform fa(m, btVector3(inChild.x, inChild.y, inChild.z));
                btTransform fb(m, btVector3(inParent.x, inParent.y, inParent.z));
                btTypedConstraint* c;
                if (b.joint == JointKind::Cone) {
                    auto* cone = new btConeTwistConstraint(child, up, fa, fb);
                    cone->setLimit(kSwing * kDeg, kSwing * kDeg, kTwist * kDeg);
                    c = cone;
                } else {
                    auto* hinge = new btHingeConstraint(child, up, fa, fb);
                    hinge->setLimit(kHingeMin * kDeg, kHingeMax * kDeg);
                    c = hinge;
                }
                // The flag turns off collisions between the two joined bodies. They overlap by
                // design: the chest reaches down to y = 0.995 and the pelvis up to 1.15, and
                // contacts there would fight the joint.
                world.addConstraint(c, true);
                joints.emplace_back(c);
            }
        }
    }
    ~BareScene() {
        // Joints go first, as removing one also updates the two bodies it links. Both loops must
        // run here, while the world still exists and before the vectors free what it points to.
        for (auto& j : joints)
            world.removeConstraint(j.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
    void step() {
        if (++steps % kKickEvery == 0)
            for (btRigidBody* p : pelvises) {
                p->applyCentralImpulse(btVector3(0, g_kick, 0));
                // An impulse alone does not wake a sleeping body in Bullet.
                p->activate(true);
            }
        // With 0 substeps Bullet advances exactly once by the given time, with no accumulator or
        // interpolation, so one call is one step.
        world.stepSimulation(kStep, 0, kStep);
    }
};

// Written at the end of each benchmark function and read by main. The library may call a function
// several times while it looks for an iteration count, and the last call's value stays.
double g_oursMicros = 0, g_bareMicros = 0;

// Settles the scene for 2 s, then measures steps.
void BM_RagdollsThroughEngine(benchmark::State& state) {
    engine::World& world = engine::World::current();
    world.reset();
    buildEngineScene();
    world.runFrames(100, kStep);
    long long steps = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.tick(kStep);
        ++steps;
    }
    auto micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    g_oursMicros = micros / double(steps);
    state.counters["contacts"] = double(ContactCounter::contacts);
    // Has to be read before the reset below, while the ragdolls are still in the world.
    state.counters["manifolds"] =
        engine::physics_detail::PhysicsWorld::instance().dynamics().getDispatcher()->getNumManifolds();
    world.reset();
}
BENCHMARK(BM_RagdollsThroughEngine)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_RagdollsOnBareBullet(benchmark::State& state) {
    // Built anew on every call, so each measurement starts from the standing pose and settles for
    // the same 100 steps.
    BareScene scene;
    for (int i = 0; i < 100; ++i)
        scene.step();
    long long steps = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.step();
        ++steps;
    }
    state.counters["manifolds"] = scene.dispatcher.getNumManifolds();
    auto micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    g_bareMicros = micros / double(steps);
}
BENCHMARK(BM_RagdollsOnBareBullet)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Both scenes side by side, in alternating blocks of steps, so that a busy machine slows both
// alike. Piles of ragdolls are chaotic: a tiny change of the kick changes how they fall and how
// many contacts they make, so the scenes run with a few kick strengths and the costs are summed.
void pairedRuns() {
    // A block of 200 steps holds exactly 8 kicks, whatever step it starts on, so all blocks carry
    // the same kick load.
    constexpr int kVariants = 8, kRounds = 10, kStepsPerBlock = 200;
    // Takes a copy, so sorting leaves the caller's list in order. With the 10 values of a variant
    // it returns the sixth smallest; an empty list is not allowed.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double oursTotal = 0, bareTotal = 0;
    engine::World& world = engine::World::current();
    for (int variant = 0; variant < kVariants; ++variant) {
        // Runs from 15.00 to 15.07. It is set before the settling steps, because those already
        // contain kicks.
        g_kick = 15.f + 0.01f * float(variant);
        world.reset();
        buildEngineScene();
        world.runFrames(100, kStep);
        BareScene bare;
        for (int i = 0; i < 100; ++i)
            bare.step();
        std::vector<double> ours, theirs;
        for (int r = 0; r < kRounds; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kStepsPerBlock; ++i)
                world.tick(kStep);
            // One reading ends the engine's block and starts the bare one, so the two are timed
            // back to back.
            auto t1 = std::chrono::steady_clock::now();
            for (int i = 0; i < kStepsPerBlock; ++i)
                bare.step();
            auto t2 = std::chrono::steady_clock::now();
            ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kStepsPerBlock);
            theirs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / kStepsPerBlock);
        }
        // The median keeps a single disturbed block from shifting the variant's cost.
        oursTotal += median(ours);
        bareTotal += median(theirs);
    }
    world.reset();
    // The ratio is that of the summed costs, not a mean of the ratios per variant, so expensive
    // variants weigh more.
    std::printf("paired over %d kick strengths: engine %.1f us, bare Bullet %.1f us per step, ratio %.3f\n",
                kVariants, oursTotal / kVariants, bareTotal / kVariants, oursTotal / bareTotal);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Either value is still 0 when a filter on the command line left its benchmark out, and the
    // ratio would then mean nothing.
    if (g_oursMicros > 0 && g_bareMicros > 0)
        std::printf("per step: engine %.1f us, bare Bullet %.1f us, ratio %.3f\n", g_oursMicros, g_bareMicros,
                    g_oursMicros / g_bareMicros);
    // Runs whatever the filter was, and comes last because it changes g_kick, which the registered
    // benchmarks use at its initial value.
    pairedRuns();
    return 0;
}

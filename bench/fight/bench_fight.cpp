// The real game scene with N fighters awake and fighting (the heaviest level, with more enemies
// on an arena grown so that they stand as densely as the heaviest level's own), headless:
//   BM_FightFrame/N  a whole frame: game logic, animation, ragdoll drive, physics, contacts;
//                    also the physics part of it per step (fixed updates, step, callbacks);
//   BM_BareBullet/N  the same bodies, compound shapes, joints, ignored pairs and layers on a bare
//                    Bullet world (its pair filter set before any body enters, as the game's is),
//                    each step given the poses and velocities the game's bodies started that step
//                    with (the ragdoll drive's motor targets among them), and their switches
//                    between kinematic and dynamic, between layers and out of the world, no
//                    engine around it;
//                    the contact manifolds touching after each step are counted in both worlds,
//                    and the bench fails when they differ;
//   BM_LevelStart/N  loading the game scene at that level and starting the fight.
// The fighter counts are the arguments (2 to 160; 11 40 160 when none are given). The ratios
// (engine physics step and the whole fixed part over the bare step, and the cost per fighter-step
// over that at the smallest count) are printed at the end. The player stands where a person would
// be playing; with TF_BENCH_BOT=1 the autoplay bot plays it instead (its searches are counted in
// the frame then).
// Run pinned to one core, the two worlds' repetitions interleaved so that a neighbour's load
// falls on both:
//   taskset -c 3 build/release/bench/bench_fight 11 40 160 --benchmark_enable_random_interleaving=true
#include "bench/FightSetup.h"
#include "bench/HeaviestLevel.h"
#include "game/combat/FighterController.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h" // the Bullet world, to copy it onto bare Bullet
#include "platform/prefs/Prefs.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using engine::physics_detail::PhysicsWorld;
using engine::physics_detail::Proxy;

constexpr int kMaxFighters = 160;

// The heaviest level as shipped, and how many fighters (its enemies and the player) it holds.
const std::vector<LevelDef>& authoredLevels() {
    static const auto levels = GameContent::levels(); // a copy, kept for every later call
    return levels;
}
int authoredFighters() {
    return authoredLevels()[static_cast<std::size_t>(bench::heaviestLevel())].enemyCount() + 1;
}

// Makes the heaviest level hold `fighters` − 1 enemies, all awake, and selects it. The large arena
// keeps its 11 x 11 m slab, with the level's own fighters on it, and grows around it by a ring of
// cells, one extra enemy standing in the middle of each, each cell as large as the slab's area
// per fighter: so every count fights as densely as the heaviest level does.
void selectFightLevel(int fighters) {
    static const auto tuning = GameContent::tuning();
    auto levels = authoredLevels();
    const int index = bench::heaviestLevel();
    auto& level = levels[static_cast<std::size_t>(index)];
    level.awakeInit = true;
    level.isLarge = true;
    auto& members = level.teams.front().members;
    const auto prototype = members.front();
    const engine::Vec3 slab = tuning.arena.largeSize, centre = tuning.arena.largeCentre;
    const float cell = std::sqrt(slab.x * slab.z / static_cast<float>(authoredFighters()));
    const int extra = std::max(0, fighters - 1 - level.enemyCount());
    // Rings of cells around the slab until there are enough.
    int rings = 0;
    auto ringCells = [&](int r) {
        const int across = static_cast<int>(std::ceil(slab.x / cell)) + 2 * r;
        return across * across - (across - 2 * r) * (across - 2 * r);
    };
    while (ringCells(rings) < extra)
        ++rings;
    const int inner = static_cast<int>(std::ceil(slab.x / cell)), across = inner + 2 * rings;
    const float side = cell * static_cast<float>(across);
    for (int k = 0; level.enemyCount() < fighters - 1 && k < across * across; ++k) {
        const int i = k % across, j = k / across;
        const bool onSlab = i >= rings && i < rings + inner && j >= rings && j < rings + inner;
        if (onSlab) continue;
        auto e = prototype;
        e.position = engine::Vec3(centre.x - side / 2 + cell * (static_cast<float>(i) + 0.5f), 0,
                                  centre.z - side / 2 + cell * (static_cast<float>(j) + 0.5f));
        e.pose = "none";
        e.stayId = -1;
        e.scale = 1;
        members.push_back(e);
    }
    while (level.enemyCount() > fighters - 1 && !members.empty())
        members.pop_back();
    auto grown = tuning;
    if (rings > 0) grown.arena.largeSize = engine::Vec3(side, slab.y, side);
    GameContent::set(std::move(levels), grown);
    engine::Prefs::setInt("LevelId", index);
}

// Engine physics time per frame: from the frame's start to the end of its last physics step,
// and the physics world's own step (the PhysicsStep hook) alone.
struct PhysicsTimer {
    engine::EventHandle frameHook = 0, startHook = 0, endHook = 0;
    Clock::time_point frameStart, stepStart, stepEnd;
    double stepSeconds = 0;
    long long steps = 0;
    void reset() { stepSeconds = 0, steps = 0; }
};
PhysicsTimer g_timer;

void hookTimer() {
    engine::World& world = engine::World::current();
    world.hook(engine::FramePhase::Input).unsubscribe(g_timer.frameHook);
    world.hook(engine::FramePhase::PhysicsStep).unsubscribe(g_timer.startHook);
    world.hook(engine::FramePhase::PhysicsStep).unsubscribe(g_timer.endHook);
    g_timer.frameHook =
        world.hook(engine::FramePhase::Input).subscribe([] { g_timer.frameStart = Clock::now(); });
    // Subscribed before the scene makes the physics world, so this runs just before its step.
    g_timer.startHook =
        world.hook(engine::FramePhase::PhysicsStep).subscribe([] { g_timer.stepStart = Clock::now(); });
}
void hookTimerEnd() {
    g_timer.endHook = engine::World::current().hook(engine::FramePhase::PhysicsStep).subscribe([] {
        const auto now = Clock::now();
        g_timer.stepEnd = now;
        g_timer.stepSeconds += std::chrono::duration<double>(now - g_timer.stepStart).count();
        ++g_timer.steps;
    });
}

// The game scene at the chosen level, its enemies awake, after two seconds of fighting.
void startFight(int fighters) {
    bench::startFight([fighters] { selectFightLevel(fighters); }, hookTimer, hookTimerEnd);
}

int fighterCount() {
    return static_cast<int>(LevelManager::Main->CurrentLevel()->enemies.size()) + 1;
}

// Contact manifolds of a world with at least one point: the pairs actually touching.
int touchingManifolds(btCollisionWorld& w) {
    btDispatcher& d = *w.getDispatcher();
    int touching = 0;
    for (int i = 0; i < d.getNumManifolds(); ++i)
        if (d.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++touching;
    return touching;
}

// Bodies Bullet simulates (not asleep), broadphase pairs and contact manifolds in a world, for
// comparing the two.
void countWork(benchmark::State& state, btDiscreteDynamicsWorld& w) {
    int awake = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i)
        if (w.getCollisionObjectArray()[i]->isActive()) ++awake;
    state.counters["awake"] = awake;
    state.counters["pairs"] = w.getPairCache()->getNumOverlappingPairs(); // broadphase pairs kept
    state.counters["manifolds"] = w.getDispatcher()->getNumManifolds();
    state.counters["touching"] = touchingManifolds(w);
}

void BM_FightFrame(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    startFight(fighters);
    engine::World& world = engine::World::current();
    g_timer.reset();
    double fixed = 0;
    for (auto _ : state) {
        const long long before = g_timer.steps;
        world.tick(1.f / 60.f);
        if (g_timer.steps > before) // the fixed part ended with the last step's hook
            fixed += std::chrono::duration<double>(g_timer.stepEnd - g_timer.frameStart).count();
    }
    const double steps = static_cast<double>(std::max(1LL, g_timer.steps));
    state.counters["fighters"] = fighterCount();
    countWork(state, PhysicsWorld::instance().dynamics());
    state.counters["physics_step_ms"] = g_timer.stepSeconds * 1e3 / steps;
    state.counters["fixed_part_per_step_ms"] = fixed * 1e3 / steps;
    world.reset();
}

// ---------------------------------------------------------------- the same world on bare Bullet

// Rejects the pairs the game's world never pairs or never lets touch, by the same rules: neither
// moves, a body and its own triggers, neither dynamic nor a trigger, ignored pairs, layers that do
// not collide.
struct BareFilter : btOverlapFilterCallback {
    struct Object {
        const void* body = nullptr; // the game's Rigidbody it moves with
        int layer = 0;
        bool moves = false, trigger = false, dynamic = false;
        std::vector<int> ignored; // indices of the objects it never pairs with (a ragdoll's bones)
    };
    std::vector<Object> objects; // by the Bullet object's user index
    std::size_t ignoredPairs = 0;
    const PhysicsWorld* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Bullet's own group test first (static and kinematic bodies never pair with each other).
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const int a = indexOf(p0), b = indexOf(p1);
        const Object &oa = objects[std::size_t(a)], &ob = objects[std::size_t(b)];
        if (!oa.moves && !ob.moves) return false;
        if (oa.body && oa.body == ob.body) return false;
        if (!oa.trigger && !ob.trigger && !oa.dynamic && !ob.dynamic) return false;
        if (!layers->layersCollide(oa.layer, ob.layer)) return false;
        return std::find(oa.ignored.begin(), oa.ignored.end(), b) == oa.ignored.end();
    }
    static int indexOf(const btBroadphaseProxy* p) {
        return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex();
    }
    static int indexOf(const btCollisionObject* o) { return o->getUserIndex(); }
    void ignore(int a, int b) {
        objects[std::size_t(a)].ignored.push_back(b);
        objects[std::size_t(b)].ignored.push_back(a);
        ++ignoredPairs;
    }
};

// What a body's mode was as a step began: kinematic or dynamic, its mass and layer.
struct BodyMode {
    bool present = true; // in the game's world (false once the game removed it)
    int flags = 0;       // Bullet's collision flags, without the material callback
    btScalar invMass = 0;
    int layer = 0;
    bool dynamic = false;
    bool operator==(const BodyMode&) const = default;
};
BodyMode modeOf(const btRigidBody& b) {
    const Proxy* p = static_cast<const Proxy*>(b.getUserPointer());
    return {true, b.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK, b.getInvMass(),
            p->cachedLayer, p->cachedDynamic};
}

struct BareWorld {
    BareFilter filter; // outlives the world, which consults it while tearing down
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::vector<btRigidBody*> driven;              // bodies the drive sets, in record order
    std::vector<BodyMode> modes;                   // each driven body's mode as the bare world has it now
    std::vector<std::pair<int, int>> filterGroups; // each driven body's broadphase group and mask
    // Puts driven body i in the mode the game's body had, as a Bullet program switching a body
    // between kinematic and dynamic, onto another layer or out of the world does: out of the world
    // and back in, so the filter judges its pairs again.
    void applyMode(std::size_t i, const BodyMode& mode) {
        btRigidBody* b = driven[i];
        if (modes[i].present) world.removeRigidBody(b);
        if (modes[i].present != mode.present) // the game's joints go with their body
            for (auto& c : constraints)
                if (&c->getRigidBodyA() == b || &c->getRigidBodyB() == b) c->setEnabled(mode.present);
        modes[i] = mode;
        if (!mode.present) return;
        btVector3 inertia(0, 0, 0);
        if (mode.invMass > 0) b->getCollisionShape()->calculateLocalInertia(1 / mode.invMass, inertia);
        b->setMassProps(mode.invMass > 0 ? 1 / mode.invMass : 0, inertia);
        b->setCollisionFlags(mode.flags);
        b->updateInertiaTensor();
        BareFilter::Object& o = filter.objects[std::size_t(BareFilter::indexOf(b))];
        o.layer = mode.layer;
        o.dynamic = mode.dynamic;
        world.addRigidBody(b, filterGroups[i].first, filterGroups[i].second);
    }
    ~BareWorld() {
        for (auto& c : constraints)
            world.removeConstraint(c.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

// A copy of a collider's shape (the game's world may rebuild or free its own during the recording).
btCollisionShape* cloneShape(const btCollisionShape* s,
                             std::vector<std::unique_ptr<btCollisionShape>>& owned) {
    btCollisionShape* copy = nullptr;
    switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        copy = new btBoxShape(static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        copy = new btSphereShape(static_cast<const btSphereShape*>(s)->getRadius());
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(s);
        const btScalar r = c->getRadius(), h = 2 * c->getHalfHeight();
        copy = c->getUpAxis() == 0   ? static_cast<btCapsuleShape*>(new btCapsuleShapeX(r, h))
               : c->getUpAxis() == 2 ? static_cast<btCapsuleShape*>(new btCapsuleShapeZ(r, h))
                                     : new btCapsuleShape(r, h);
        break;
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCylinderShape*>(s);
        const btVector3 e = c->getHalfExtentsWithMargin();
        copy = c->getUpAxis() == 0   ? static_cast<btCylinderShape*>(new btCylinderShapeX(e))
               : c->getUpAxis() == 2 ? static_cast<btCylinderShape*>(new btCylinderShapeZ(e))
                                     : new btCylinderShape(e);
        break;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCompoundShape*>(s);
        auto* compound = new btCompoundShape(c->getDynamicAabbTree() != nullptr);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            compound->addChildShape(c->getChildTransform(i), cloneShape(c->getChildShape(i), owned));
        copy = compound;
        break;
    }
    default: // the game has no other moving shapes; a static one is kept for the scene's life
        return const_cast<btCollisionShape*>(s);
    }
    copy->setMargin(s->getMargin());
    copy->setLocalScaling(s->getLocalScaling());
    owned.emplace_back(copy);
    return copy;
}

// Copies every body, shape, joint, ignored pair and layer of the game's world into `bare`.
void copyWorld(PhysicsWorld& engineWorld, BareWorld& bare,
               std::unordered_map<btRigidBody*, btRigidBody*>& map) {
    btDiscreteDynamicsWorld& source = engineWorld.dynamics();
    btCollisionObjectArray& all = source.getCollisionObjectArray();
    std::vector<Proxy*> proxies;
    bare.filter.layers = &engineWorld;
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* o = all[i];
        auto* proxy = static_cast<Proxy*>(o->getUserPointer());
        std::unique_ptr<btCollisionObject> copy;
        if (btRigidBody* rb = btRigidBody::upcast(o)) {
            const btScalar invMass = rb->getInvMass();
            const btScalar mass = invMass > 0 ? 1 / invMass : 0;
            btVector3 inertia(0, 0, 0);
            if (mass > 0) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(
                mass, nullptr, cloneShape(rb->getCollisionShape(), bare.shapes), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(rb->getCollisionFlags() &
                                    ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            body->setWorldTransform(rb->getWorldTransform());
            body->setInterpolationWorldTransform(rb->getWorldTransform());
            body->setLinearVelocity(rb->getLinearVelocity());
            body->setAngularVelocity(rb->getAngularVelocity());
            body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
            body->setLinearFactor(rb->getLinearFactor());
            body->setAngularFactor(rb->getAngularFactor());
            body->setSleepingThresholds(rb->getLinearSleepingThreshold(), rb->getAngularSleepingThreshold());
            body->setFlags(rb->getFlags());
            body->setGravity(rb->getGravity());
            body->setFriction(rb->getFriction());
            body->setRestitution(rb->getRestitution());
            body->forceActivationState(rb->getActivationState());
            map[rb] = body.get();
            copy = std::move(body);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(cloneShape(o->getCollisionShape(), bare.shapes));
            copy->setCollisionFlags(o->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            copy->setWorldTransform(o->getWorldTransform());
            copy->forceActivationState(o->getActivationState());
        }
        copy->setUserIndex(static_cast<int>(bare.objects.size()));
        BareFilter::Object filtered;
        if (proxy) {
            using engine::physics_detail::ProxyKind;
            filtered.body = proxy->body;
            filtered.layer = proxy->cachedLayer;
            filtered.trigger = proxy->kind == ProxyKind::Trigger;
            filtered.moves = proxy->kind == ProxyKind::Body || (filtered.trigger && proxy->body);
            filtered.dynamic = proxy->cachedDynamic;
        }
        bare.filter.objects.push_back(filtered);
        proxies.push_back(proxy);
        bare.objects.push_back(std::move(copy));
    }
    for (std::size_t a = 0; a < proxies.size(); ++a)
        for (std::size_t b = a + 1; b < proxies.size(); ++b)
            if (proxies[a] && proxies[b] && engineWorld.proxiesIgnored(*proxies[a], *proxies[b]))
                bare.filter.ignore(int(a), int(b));
    // The filter is in place before any body enters, as the game's is: pairs that already overlap
    // are judged by it too (the broadphase pairs a new body with what it overlaps at once).
    bare.world.getPairCache()->setOverlapFilterCallback(&bare.filter);
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* o = bare.objects[std::size_t(i)].get();
        const btBroadphaseProxy* h = all[i]->getBroadphaseHandle();
        if (btRigidBody* rb = btRigidBody::upcast(o))
            bare.world.addRigidBody(rb, h->m_collisionFilterGroup, h->m_collisionFilterMask);
        else
            bare.world.addCollisionObject(o, h->m_collisionFilterGroup, h->m_collisionFilterMask);
    }
    for (int i = 0; i < source.getNumConstraints(); ++i) {
        btTypedConstraint* c = source.getConstraint(i);
        btRigidBody& a = *map.at(&c->getRigidBodyA());
        btRigidBody& b =
            map.count(&c->getRigidBodyB()) ? *map.at(&c->getRigidBodyB()) : btTypedConstraint::getFixedBody();
        std::unique_ptr<btTypedConstraint> copy;
        if (auto* h = dynamic_cast<btHingeConstraint*>(c)) {
            auto hinge = std::make_unique<btHingeConstraint>(a, b, h->getAFrame(), h->getBFrame());
            if (h->hasLimit()) hinge->setLimit(h->getLowerLimit(), h->getUpperLimit());
            copy = std::move(hinge);
        } else if (auto* ct = dynamic_cast<btConeTwistConstraint*>(c)) {
            auto cone = std::make_unique<btConeTwistConstraint>(a, b, ct->getAFrame(), ct->getBFrame());
            cone->setLimit(ct->getSwingSpan1(), ct->getSwingSpan2(), ct->getTwistSpan());
            copy = std::move(cone);
        } else if (auto* g = dynamic_cast<btGeneric6DofSpring2Constraint*>(c)) {
            copy = std::make_unique<btFixedConstraint>(a, b, g->getFrameOffsetA(), g->getFrameOffsetB());
        } else {
            continue;
        }
        copy->setBreakingImpulseThreshold(c->getBreakingImpulseThreshold());
        const bool linkedCollide = c->getRigidBodyA().checkCollideWithOverride(&c->getRigidBodyB());
        bare.world.addConstraint(copy.get(), !linkedCollide);
        bare.constraints.push_back(std::move(copy));
    }
    bare.world.setGravity(source.getGravity());
}

// One moving body's state as a step began.
struct BodyState {
    btTransform pose;
    btVector3 linear, angular;
    BodyMode mode;
};

// Records, just before each of the game's physics steps, the pose, velocities and mode of every
// moving body (what its code left there: the ragdoll drive's motor targets among them), and after each
// step how many of its contact manifolds touch.
struct Recorder {
    std::vector<btRigidBody*> bodies;
    std::vector<unsigned long long> serials; // each body's proxy serial (its address may be reused)
    std::vector<std::vector<BodyState>> steps;
    std::vector<int> touching;
    std::unordered_map<const btCollisionObject*, unsigned long long> live; // this step's, by serial
    static void preTick(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<Recorder*>(w->getWorldUserInfo());
        self->live.clear();
        for (int i = 0; i < w->getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = w->getCollisionObjectArray()[i];
            if (const Proxy* p = static_cast<const Proxy*>(o->getUserPointer())) self->live[o] = p->serial;
        }
        std::vector<BodyState> v(self->bodies.size());
        for (std::size_t i = 0; i < self->bodies.size(); ++i) {
            const btRigidBody* b = self->bodies[i];
            auto it = self->live.find(b);
            if (it == self->live.end() || it->second != self->serials[i]) {
                v[i].mode.present = false;
                continue;
            }
            v[i] = {b->getWorldTransform(), b->getLinearVelocity(), b->getAngularVelocity(), modeOf(*b)};
        }
        self->steps.push_back(std::move(v));
    }
    static void postTick(btDynamicsWorld* w, btScalar) {
        static_cast<Recorder*>(w->getWorldUserInfo())->touching.push_back(touchingManifolds(*w));
    }
};

void BM_BareBullet(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    startFight(fighters);
    auto bare = std::make_unique<BareWorld>();
    std::unordered_map<btRigidBody*, btRigidBody*> map;
    PhysicsWorld& engineWorld = PhysicsWorld::instance();
    copyWorld(engineWorld, *bare, map);
    Recorder rec;
    for (auto& entry : map)
        if (!entry.first->isStaticObject()) rec.bodies.push_back(entry.first);
    std::sort(rec.bodies.begin(), rec.bodies.end(), [](btRigidBody* x, btRigidBody* y) {
        return static_cast<Proxy*>(x->getUserPointer())->serial <
               static_cast<Proxy*>(y->getUserPointer())->serial;
    });
    for (btRigidBody* b : rec.bodies) {
        rec.serials.push_back(static_cast<Proxy*>(b->getUserPointer())->serial);
        btRigidBody* copy = map.at(b);
        bare->driven.push_back(copy);
        bare->modes.push_back(modeOf(*b));
        const btBroadphaseProxy* h = copy->getBroadphaseHandle();
        bare->filterGroups.emplace_back(h->m_collisionFilterGroup, h->m_collisionFilterMask);
    }
    btDiscreteDynamicsWorld& source = engineWorld.dynamics();
    source.setInternalTickCallback(Recorder::preTick, &rec, true);
    source.setInternalTickCallback(Recorder::postTick, &rec, false);
    engine::World::current().runFrames(600); // ten seconds of the fight: 500 recorded steps
    source.setInternalTickCallback(nullptr, nullptr, true);
    source.setInternalTickCallback(nullptr, nullptr, false);

    const btScalar dt = engine::Time::fixedDeltaTime();
    std::size_t k = 0;
    long long bareTouching = 0, engineTouching = 0, steps = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto& targets = rec.steps[k];
        for (std::size_t i = 0; i < bare->driven.size(); ++i) {
            btRigidBody* b = bare->driven[i];
            if (!(targets[i].mode == bare->modes[i])) bare->applyMode(i, targets[i].mode); // rare
            if (!targets[i].mode.present) continue;
            b->setWorldTransform(targets[i].pose);
            b->setInterpolationWorldTransform(targets[i].pose);
            b->setLinearVelocity(targets[i].linear);
            b->setAngularVelocity(targets[i].angular);
            b->activate();
        }
        bare->world.stepSimulation(dt, 0, dt);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        bareTouching += touchingManifolds(bare->world);
        engineTouching += rec.touching[k];
        ++steps;
        k = (k + 1) % rec.steps.size();
    }
    state.counters["bodies"] = static_cast<double>(bare->objects.size());
    state.counters["joints"] = static_cast<double>(bare->constraints.size());
    state.counters["ignored_pairs"] = static_cast<double>(bare->filter.ignoredPairs);
    countWork(state, bare->world);
    state.counters["touching_per_step"] = static_cast<double>(bareTouching) / static_cast<double>(steps);
    state.counters["engine_touching_per_step"] =
        static_cast<double>(engineTouching) / static_cast<double>(steps);
    bare.reset();
    engine::World::current().reset();
}

// Loading the game scene at the level and starting the fight, up to its first frame.
void BM_LevelStart(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    startFight(fighters);
    engine::World& world = engine::World::current();
    for (auto _ : state) {
        const auto start = Clock::now();
        world.loadSceneNow(scenes::kGameScene);
        world.runFrames(1);
        LevelManager::Main->StartButton();
        LevelManager::gameState = GameState::Game;
        LevelManager::Main->CurrentLevel()->InitEnemies();
        world.runFrames(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["fighters"] = fighterCount();
    world.reset();
}

// Live heap after 10 and after 100 loads of the level, each fought for a second: whatever a
// level leaves behind grows the second. The bench fails when it grew by more than kHeapGrowthKb.
constexpr double kHeapGrowthKb = 256;
std::size_t liveHeap() {
    return mallinfo2().uordblks;
}
void BM_LevelReloadHeap(benchmark::State& state) {
    startFight(static_cast<int>(state.range(0)));
    engine::World& world = engine::World::current();
    auto load = [&](int times) {
        for (int i = 0; i < times; ++i) {
            world.loadSceneNow(scenes::kGameScene);
            world.runFrames(1);
            LevelManager::Main->StartButton();
            LevelManager::gameState = GameState::Game;
            LevelManager::Main->CurrentLevel()->InitEnemies();
            world.runFrames(60);
        }
        malloc_trim(0);
        return liveHeap();
    };
    double growth = 0;
    for (auto _ : state) {
        const std::size_t after10 = load(10);
        const std::size_t after100 = load(90);
        growth = (static_cast<double>(after100) - static_cast<double>(after10)) / 1024;
    }
    state.counters["heap_growth_kb"] = growth;
    world.reset();
}

// Prints frame and engine-physics costs over the bare Bullet step, per fighter count, and notes
// where the two worlds' contacts differ (the comparison is then not fair: the bench fails).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            auto arg = [&](const char* prefix) {
                return name.rfind(prefix, 0) == 0 ? std::atoi(name.c_str() + std::strlen(prefix)) : -1;
            };
            // The median of the repetitions where there are some, else the one run.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            if (int f = arg("BM_FightFrame/"); f > 0 && (median || !frame_.count(f))) {
                frame_[f] = r.GetAdjustedRealTime();
                step_[f] = counter(r, "physics_step_ms");
                fixed_[f] = counter(r, "fixed_part_per_step_ms");
                fighters_[f] = counter(r, "fighters");
            }
            if (int f = arg("BM_BareBullet/"); f > 0 && (median || !bare_.count(f))) {
                bare_[f] = r.GetAdjustedRealTime();
                bareTouching_[f] = counter(r, "touching_per_step");
                engineTouching_[f] = counter(r, "engine_touching_per_step");
            }
            if (int f = arg("BM_LevelStart/"); f > 0) start_[f] = r.GetAdjustedRealTime();
            if (arg("BM_LevelReloadHeap/") > 0) heapGrowthKb_ = counter(r, "heap_growth_kb");
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nfighters  frame ms  physics step ms  fixed part per step ms  bare Bullet step ms"
                    "  step/bare  fixed/bare  touching manifolds engine/bare  fixed us per fighter\n");
        const double firstPerFighter = perFighter(frame_.empty() ? 0 : frame_.begin()->first);
        for (auto& [f, frame] : frame_) {
            const double bare = bare_.count(f) ? bare_[f] : 0;
            const double step = step_[f], fixed = fixed_[f];
            std::printf(
                "%8d  %8.3f  %15.3f  %22.3f  %19.3f  %9.2f  %10.2f  %14.1f / %-13.1f  %8.1f (%.2fx)\n", f,
                frame, step, fixed, bare, bare > 0 ? step / bare : 0, bare > 0 ? fixed / bare : 0,
                engineTouching_[f], bareTouching_[f], perFighter(f) * 1e3,
                firstPerFighter > 0 ? perFighter(f) / firstPerFighter : 0);
            if (fighters_[f] != f)
                fail("BM_FightFrame/" + std::to_string(f) + " placed " + std::to_string(int(fighters_[f])) +
                     " fighters");
        }
        for (auto& [f, bareTouching] : bareTouching_)
            if (std::abs(bareTouching - engineTouching_[f]) >
                0.5 * kManifoldTolerance * (bareTouching + engineTouching_[f]))
                fail("at " + std::to_string(f) + " fighters the bare world touches " +
                     std::to_string(bareTouching) + " manifolds a step, the game's " +
                     std::to_string(engineTouching_[f]));
        for (auto it = start_.begin(); it != start_.end(); ++it) {
            std::printf("level start at %d fighters: %.2f ms", it->first, it->second);
            if (it != start_.begin())
                std::printf(" (%.2fx the time at %d)", it->second / std::prev(it)->second,
                            std::prev(it)->first);
            std::printf("\n");
        }
        if (heapGrowthKb_ >= 0) {
            std::printf("live heap growth from 10 to 100 level loads: %.0f KB\n", heapGrowthKb_);
            if (heapGrowthKb_ > kHeapGrowthKb) fail("the live heap grows with every level loaded");
        }
        for (const std::string& f : failures_)
            std::printf("CHECK FAILED: %s\n", f.c_str());
    }
    bool failed() const { return !failures_.empty(); }

  private:
    // The two worlds' touching manifolds may differ this much (a fraction of their mean) before
    // the comparison counts as unfair: the solver's float order leaves an odd contact either way.
    static constexpr double kManifoldTolerance = 0.02;
    static double counter(const Run& r, const char* name) {
        auto it = r.counters.find(name);
        return it == r.counters.end() ? 0 : it->second.value;
    }
    // The fixed part per fighter and step, in ms.
    double perFighter(int f) { return fixed_.count(f) && f > 0 ? fixed_[f] / f : 0; }
    void fail(std::string what) { failures_.push_back(std::move(what)); }
    std::map<int, double> frame_, bare_, step_, fixed_, fighters_, bareTouching_, engineTouching_, start_;
    double heapGrowthKb_ = -1;
    std::vector<std::string> failures_;
};

// The fighter counts given on the command line (what benchmark::Initialize left), or the default.
std::vector<int> fighterCounts(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || n < 2 || n > kMaxFighters) {
            std::fprintf(stderr, "bench_fight: '%s' is no fighter count (2 to %d)\n", argv[i], kMaxFighters);
            return {};
        }
        counts.push_back(static_cast<int>(n));
    }
    if (counts.empty()) counts = {11, 40, 160};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

void registerBenchmarks(const std::vector<int>& counts) {
    // Ten seconds of the fight per run (it changes little over them), the median of five runs.
    for (int n : counts)
        benchmark::RegisterBenchmark("BM_FightFrame", BM_FightFrame)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(600)
            ->Repetitions(5);
    // The 500 recorded steps per run, the median of five runs.
    for (int n : counts)
        benchmark::RegisterBenchmark("BM_BareBullet", BM_BareBullet)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(500)
            ->Repetitions(5);
    for (int n : counts)
        benchmark::RegisterBenchmark("BM_LevelStart", BM_LevelStart)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    benchmark::RegisterBenchmark("BM_LevelReloadHeap", BM_LevelReloadHeap)
        ->Arg(counts.front())
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<int> counts = fighterCounts(argc, argv);
    if (counts.empty()) return 2;
    registerBenchmarks(counts);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

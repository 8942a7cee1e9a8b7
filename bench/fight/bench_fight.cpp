// The real game scene with N fighters awake and fighting (the heaviest level, with more enemies
// spread over the large arena up to N), headless:
//   BM_FightFrame/N  a whole frame: game logic, animation, ragdoll drive, physics, contacts;
//                    also the physics part of it per step (fixed updates, step, callbacks);
//   BM_BareBullet/N  the same bodies, compound shapes, joints, ignored pairs and layers on a bare
//                    Bullet world, driven each step by the same motor targets (the velocities the
//                    ragdoll drive set in the game), no engine around it;
//   BM_LevelStart/N  loading the game scene at that level and starting the fight.
// The ratios (engine physics step and the whole fixed part over the bare step) are printed at the
// end. The player stands where a person would be playing; with TF_BENCH_BOT=1 the autoplay bot
// plays it instead (its searches are counted in the frame then).
// Run pinned to one core:
//   taskset -c 3 build/release/bench/bench_fight --benchmark_out=fight.json --benchmark_out_format=json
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using engine::physics_detail::PhysicsWorld;
using engine::physics_detail::Proxy;

// Makes the heaviest level hold `fighters` − 1 enemies, all awake, and selects it. Enemies beyond
// the authored ones are spread over the large arena as a level with that many would place them:
// on a grid of 1.6 m cells over the whole 11 x 11 m slab, clear of the authored spots and of the
// player's start (fighters spawned touching each other are not a fight the game has).
void selectFightLevel(int fighters) {
    static const auto authored = GameContent::levels(); // a copy, kept for every later call
    static const auto tuning = GameContent::tuning();
    auto levels = authored;
    const int index = bench::heaviestLevel();
    auto& level = levels[static_cast<std::size_t>(index)];
    level.awakeInit = true;
    level.isLarge = true;
    auto& members = level.teams.front().members;
    const auto prototype = members.front();
    constexpr int kColumns = 7;
    constexpr float kCell = 1.6f;
    for (int k = 0; level.enemyCount() < fighters - 1 && k < kColumns * kColumns; ++k) {
        engine::Vec3 spot(-4.8f + kCell * static_cast<float>(k % kColumns), 0,
                          8.4f - kCell * static_cast<float>(k / kColumns));
        bool free = glm::length(spot) > 1.5f;
        for (const auto& team : level.teams)
            for (const auto& m : team.members)
                if (glm::length(m.position - spot) < 1.2f) free = false;
        if (!free) continue;
        auto extra = prototype;
        extra.position = spot;
        extra.pose = "none";
        extra.stayId = -1;
        extra.scale = 1;
        members.push_back(extra);
    }
    while (level.enemyCount() > fighters - 1 && !members.empty())
        members.pop_back();
    GameContent::set(std::move(levels), tuning);
    engine::Prefs::setInt("LevelId", index);
}

// Engine physics time per frame: from the frame's start to the end of its last physics step,
// and the physics world's own step (the PhysicsStep hook) alone.
struct PhysicsTimer {
    engine::EventHandle frameHook = 0, startHook = 0, endHook = 0;
    Clock::time_point frameStart, stepStart;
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
        g_timer.stepSeconds += std::chrono::duration<double>(now - g_timer.stepStart).count();
        ++g_timer.steps;
    });
}

// The game scene at the chosen level, its enemies awake, after two seconds of fighting.
void startFight(int fighters) {
    engine::World& world = engine::World::current();
    world.reset();
    engine::log::setConsoleLevel(engine::LogLevel::Warning);
    engine::Prefs::openInMemory();
    engine::Random::seed(3);
    engine::AppOptions::current().autoplay = std::getenv("TF_BENCH_BOT") != nullptr; // see the top
    GameContent::ensureLoaded();
    scenes::registerGameScenes();
    selectFightLevel(fighters);
    LevelManager::powerUpRestart = false;
    hookTimer();
    world.loadSceneNow(scenes::kGameScene);
    hookTimerEnd();
    world.runFrames(2);
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
    LevelManager::Main->CurrentLevel()->InitEnemies();
    world.runFrames(120);
}

int fighterCount() {
    return static_cast<int>(LevelManager::Main->CurrentLevel()->enemies.size()) + 1;
}

// Bodies Bullet simulates (not asleep) and contact manifolds in a world, for comparing the two.
void countWork(benchmark::State& state, btDiscreteDynamicsWorld& w) {
    int awake = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i)
        if (w.getCollisionObjectArray()[i]->isActive()) ++awake;
    state.counters["awake"] = awake;
    state.counters["manifolds"] = w.getDispatcher()->getNumManifolds();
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
            fixed += std::chrono::duration<double>(Clock::now() - g_timer.frameStart).count();
    }
    const double steps = static_cast<double>(std::max(1LL, g_timer.steps));
    state.counters["fighters"] = fighterCount();
    countWork(state, PhysicsWorld::instance().dynamics());
    state.counters["physics_step_ms"] = g_timer.stepSeconds * 1e3 / steps;
    state.counters["fixed_part_per_step_ms"] = fixed * 1e3 / steps;
    world.reset();
}
// Ten seconds of the fight per run (it changes little over them), the median of five runs.
BENCHMARK(BM_FightFrame)
    ->Arg(11)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5);

// ---------------------------------------------------------------- the same world on bare Bullet

// Rejects the pairs the game's world never pairs: static and kinematic with each other, ignored
// pairs, layers that do not collide.
struct BareFilter : btOverlapFilterCallback {
    std::unordered_set<unsigned long long> ignored; // body index pairs
    std::unordered_map<const btCollisionObject*, int> index;
    std::vector<int> layer;
    std::vector<bool> moves;
    const PhysicsWorld* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Bullet's own group test first (static and kinematic bodies never pair with each other).
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const int a = index.at(static_cast<btCollisionObject*>(p0->m_clientObject));
        const int b = index.at(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!moves[std::size_t(a)] && !moves[std::size_t(b)]) return false;
        if (!layers->layersCollide(layer[std::size_t(a)], layer[std::size_t(b)])) return false;
        return !ignored.count(key(a, b));
    }
    static unsigned long long key(int a, int b) {
        if (a > b) std::swap(a, b);
        return (static_cast<unsigned long long>(a) << 32) | static_cast<unsigned>(b);
    }
};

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
    std::vector<btRigidBody*> driven; // bodies the drive sets, in record order
    // Per recorded step: the velocities the game's code left on each driven body before the step.
    std::vector<std::vector<std::pair<btVector3, btVector3>>> targets;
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
            bare.world.addRigidBody(body.get());
            copy = std::move(body);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(cloneShape(o->getCollisionShape(), bare.shapes));
            copy->setCollisionFlags(o->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            copy->setWorldTransform(o->getWorldTransform());
            copy->forceActivationState(o->getActivationState());
            bare.world.addCollisionObject(copy.get());
        }
        bare.filter.index[copy.get()] = static_cast<int>(bare.objects.size());
        bare.filter.layer.push_back(proxy ? proxy->cachedLayer : 0);
        bare.filter.moves.push_back(!o->isStaticObject() ||
                                    (proxy && proxy->kind == engine::physics_detail::ProxyKind::Trigger));
        proxies.push_back(proxy);
        bare.objects.push_back(std::move(copy));
    }
    for (std::size_t a = 0; a < proxies.size(); ++a)
        for (std::size_t b = a + 1; b < proxies.size(); ++b)
            if (proxies[a] && proxies[b] && engineWorld.proxiesIgnored(*proxies[a], *proxies[b]))
                bare.filter.ignored.insert(BareFilter::key(int(a), int(b)));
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
    bare.world.getPairCache()->setOverlapFilterCallback(&bare.filter);
}

// Records, just before each of the game's physics steps, the velocities its code left on every
// dynamic body (the ragdoll drive's motor targets among them).
struct Recorder {
    std::vector<btRigidBody*> bodies;
    std::vector<std::vector<std::pair<btVector3, btVector3>>> steps;
    static void preTick(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<Recorder*>(w->getWorldUserInfo());
        std::vector<std::pair<btVector3, btVector3>> v;
        v.reserve(self->bodies.size());
        for (btRigidBody* b : self->bodies)
            v.emplace_back(b->getLinearVelocity(), b->getAngularVelocity());
        self->steps.push_back(std::move(v));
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
        if (!entry.first->isStaticOrKinematicObject()) rec.bodies.push_back(entry.first);
    std::sort(rec.bodies.begin(), rec.bodies.end(), [](btRigidBody* x, btRigidBody* y) {
        return static_cast<Proxy*>(x->getUserPointer())->serial <
               static_cast<Proxy*>(y->getUserPointer())->serial;
    });
    for (btRigidBody* b : rec.bodies)
        bare->driven.push_back(map.at(b));
    engineWorld.dynamics().setInternalTickCallback(Recorder::preTick, &rec, true);
    engine::World::current().runFrames(600); // ten seconds of the fight: 500 recorded steps
    engineWorld.dynamics().setInternalTickCallback(nullptr, nullptr, true);

    const btScalar dt = engine::Time::fixedDeltaTime();
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& targets = rec.steps[k];
        k = (k + 1) % rec.steps.size();
        for (std::size_t i = 0; i < bare->driven.size(); ++i) {
            btRigidBody* b = bare->driven[i];
            b->setLinearVelocity(targets[i].first);
            b->setAngularVelocity(targets[i].second);
            b->activate();
        }
        bare->world.stepSimulation(dt, 0, dt);
    }
    state.counters["bodies"] = static_cast<double>(bare->objects.size());
    state.counters["joints"] = static_cast<double>(bare->constraints.size());
    state.counters["ignored_pairs"] = static_cast<double>(bare->filter.ignored.size());
    countWork(state, bare->world);
    bare.reset();
    engine::World::current().reset();
}
// The 500 recorded steps per run, the median of five runs.
BENCHMARK(BM_BareBullet)
    ->Arg(11)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(500)
    ->Repetitions(5);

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
BENCHMARK(BM_LevelStart)->Arg(11)->Arg(40)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Prints frame and engine-physics costs over the bare Bullet step, per fighter count.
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
            }
            if (int f = arg("BM_BareBullet/"); f > 0 && (median || !bare_.count(f)))
                bare_[f] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nfighters  frame ms  physics step ms  fixed part per step ms  bare Bullet step ms"
                    "  step/bare  fixed/bare\n");
        for (auto& [f, frame] : frame_) {
            const double bare = bare_.count(f) ? bare_[f] : 0;
            const double step = step_[f], fixed = fixed_[f];
            std::printf("%8d  %8.3f  %15.3f  %22.3f  %19.3f  %9.2f  %10.2f\n", f, frame, step, fixed, bare,
                        bare > 0 ? step / bare : 0, bare > 0 ? fixed / bare : 0);
        }
        if (frame_.count(11) && frame_.count(40))
            std::printf("frame at 40 over frame at 11: %.2f\n", frame_[40] / frame_[11]);
    }

  private:
    static double counter(const Run& r, const char* name) {
        auto it = r.counters.find(name);
        return it == r.counters.end() ? 0 : it->second.value;
    }
    std::map<int, double> frame_, bare_, step_, fixed_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

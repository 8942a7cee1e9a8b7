// The physics world: its lifetime, the pair filters Bullet consults, the fixed step (transforms
// in, simulation, poses out) and the world-wide settings (gravity, layers, ignored pairs).
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Each engine's physics world, made on first use.
struct PhysicsSlot {
    // Owned by the slot. instance() and startAfresh() may replace it, so a pointer kept across a
    // reset can dangle.
    PhysicsWorld* world = nullptr;
    bool stale = false; // World::reset() began: the next use starts a fresh world
    // Stays true when the world is replaced, so one slot subscribes to the reset signal once,
    // however many worlds it goes through.
    bool resetSubscribed = false;
    PhysicsSlot() = default;
    // A copy would delete the same world twice.
    PhysicsSlot(const PhysicsSlot&) = delete;
    PhysicsSlot& operator=(const PhysicsSlot&) = delete;
    ~PhysicsSlot() { delete world; }
};

PhysicsSlot& physicsSlot() {
    return Engine::current().get<PhysicsSlot>();
}

// Beyond these a body is taken as blown up (the float pose would soon stop meaning anything).
constexpr float kRunawayDistance = 1e7f;

// Used for linear and angular speed alike. sane() compares squares, here 1e12, which a float still
// holds.
constexpr float kRunawaySpeed = 1e6f;

// Positions may differ by 1e-5 units (1e-10 squared) and rotations by roughly 0.05 degrees. The
// absolute value is needed because q and -q are the same rotation.
bool samePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1.f - 1e-7f;
}

// Rejects pairs that can never touch before Bullet pairs them up: static with static, a body with
// its own triggers, and ignored pairs (a fighter's own bones), which thus never reach the pair cache.
struct OverlapFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    // Once this callback is set, Bullet's own group and mask test is no longer used. Layers are
    // left out on purpose: an accepted pair stays in the cache, so a rule that can change at any
    // moment is checked in nearCallback instead.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Proxy* a = proxyFor(static_cast<btCollisionObject*>(p0->m_clientObject));
        Proxy* b = proxyFor(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return PhysicsWorld::broadphaseAllowed(*a, *b) && !world->proxiesIgnored(*a, *b);
    }
};

// Checks the live layer matrix and kinematic switches for every pair, every step, from the
// filter words on the Bullet objects (no look into the proxies: this runs for every pair).
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // These words are written by refreshFilterCache() before the simulation. Bullet's default
    // index is -1, so an object without a word falls through to the default handling.
    const int a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserIndex2();
    const int b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserIndex2();
    const PhysicsWorld* world = nullptr;
    if (a >= 0 && b >= 0 && (world = PhysicsWorld::existing()) && !world->filterWordsAllowed(a, b)) {
        // A pair that was touching before its layers were separated still holds an algorithm with
        // its contacts. Destroying it ends the contact at once, and the null pointer lets the
        // default callback create a new one if the pair is allowed again.
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Friction and bounciness of two colliders combine as their averages.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    Proxy* a = proxyFor(w0->getCollisionObject());
    Proxy* b = proxyFor(w1->getCollisionObject());
    if (!a || !b) return false;
    // The index picks the child of a compound shape, so the material is that of the collider
    // touched and not of the body as a whole.
    Collider* ca = a->colliderAt(w0->m_index);
    Collider* cb = b->colliderAt(w1->m_index);
    if (!ca || !cb) return false;
    // Friction 0.2 against 0.6 gives 0.4. This replaces the product that Bullet computes by
    // default, which would be 0.12.
    cp.m_combinedFriction = (ca->friction() + cb->friction()) * 0.5f;
    cp.m_combinedRestitution = (ca->bounciness() + cb->bounciness()) * 0.5f;
    return false;
}

} // namespace

// A stale world is deleted here, at the next use, and not when the reset begins. Until then
// existing() still returns it, which is why the step hook also asks resetPending().
PhysicsWorld& PhysicsWorld::instance() {
    PhysicsSlot& slot = physicsSlot();
    if (slot.world && slot.stale) {
        delete slot.world;
        slot.world = nullptr;
    }
    if (!slot.resetSubscribed) {
        slot.resetSubscribed = true;
        // The handler keeps a reference to the slot and not to the world, so it stays right after
        // the world has been replaced.
        World::current().resetting().subscribe([&slot] { slot.stale = true; });
    }
    if (!slot.world) {
        // A reset can also mark a slot that holds no world. Clearing the flag here keeps the new
        // world from being thrown away on the next call.
        slot.stale = false;
        slot.world = new PhysicsWorld();
    }
    return *slot.world;
}

// Never creates a world: the result may be null, or a stale world waiting to be replaced.
PhysicsWorld* PhysicsWorld::existing() {
    return physicsSlot().world;
}

bool PhysicsWorld::resetPending() {
    return physicsSlot().stale;
}

bool PhysicsWorld::startAfresh() {
    PhysicsSlot& slot = physicsSlot();
    if (!slot.world || slot.stale) return true; // the next use makes a new one anyway
    PhysicsWorld& old = *slot.world;
    // Anything still registered is tied to the old world, so one remaining entry in any of the
    // four lists is enough to refuse.
    if (!old.proxies_.empty() || !old.colliders_.empty() || !old.bodies_.empty() || !old.joints_.empty())
        return false;
    // Both settings are copied out first because `old` refers to the object deleted below.
    const Vec3 gravity = old.gravity_;
    unsigned layerMask[Physics::kLayerCount];
    std::copy(std::begin(old.layerMask_), std::end(old.layerMask_), layerMask);
    delete slot.world;
    slot.world = new PhysicsWorld();
    // Goes through the setter so that Bullet's world gets the value too. The layer rows are read
    // straight from the array and can simply be copied over the constructor's defaults.
    slot.world->setGravity(gravity);
    std::copy(std::begin(layerMask), std::end(layerMask), slot.world->layerMask_);
    return true;
}

// Creation order matters: Bullet keeps raw pointers to the configuration, dispatcher, broadphase
// and solver, so these exist before the dynamics world and must outlive it.
PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(nearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<SweptDynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
    auto filter = std::make_unique<OverlapFilter>();
    filter->world = this;
    filter_ = std::move(filter);
    // The pair cache does not own the callback; filter_ keeps it alive.
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(bt(gravity_));
    // This is a Bullet global shared by the worlds of all engines. It works for each of them
    // because combineMaterials finds what it needs through the objects in contact.
    gContactAddedCallback = combineMaterials;
    // With all bits set, every layer starts out colliding with every other.
    std::fill(std::begin(layerMask_), std::end(layerMask_), 0xffffffffu);
    // Starting at 0 in an engine that has run for a while would hold interpolationFactor() at 1
    // until the simulated time caught up.
    simulatedTime_ = Time::time();
    // The hook captures `this`, so the destructor has to unsubscribe it. The test skips the step
    // when another world is current or a reset has made this one stale.
    stepHook_ = World::current().hook(FramePhase::PhysicsStep).subscribe([this] {
        if (existing() == this && !resetPending()) step();
    });
}

PhysicsWorld::~PhysicsWorld() {
    World::current().hook(FramePhase::PhysicsStep).unsubscribe(stepHook_);
    for (JointLink* link : joints_) {
        dropConstraint(*link);
        link->joint->link_ = {};
        delete link;
    }
    joints_.clear();
    for (Collider* c : colliders_)
        c->link_ = {};
    for (auto& [serial, c] : ignoringColliders_) { // their pairs were this world's
        // A list left in place would make setIgnore() in the next world return early as already
        // ignored, without counting the pair, and proxiesIgnored() would then answer false.
        c->link_.ignoring = {};
        c->link_.ignoreBits = 0;
    }
    for (Rigidbody* rb : bodies_)
        rb->link_ = {};
    for (Proxy* p : proxies_) {
        removeFromWorld(*p);
        delete p;
    }
    proxies_.clear();
    // Reset by hand, after the objects have been taken out and before the members it points to are
    // destroyed.
    dynamics_.reset();
}

// Places a body at once and keeps its velocity. Previous and current pose are made equal so that
// the jump is not interpolated, and lastGood moves along so that a later freeze() does not send
// the body back to where it came from.
void PhysicsWorld::teleport(Proxy& p, Vec3 position, Quat rotation) {
    btRigidBody* b = p.rigid();
    btTransform pose = bt(position, rotation);
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    b->activate(true);
    p.hasMove = false;
    p.lastGood = pose;
    p.currentPosition = p.previousPosition = position;
    p.currentRotation = p.previousRotation = rotation;
    p.transform->setPositionAndRotation(position, rotation);
    // Taken after the transform is written; otherwise the next sync would take this write for a
    // change from outside.
    p.signature = chainSignature(*p.transform);
    // Refreshes the broadphase box so that queries find the body at its new place without waiting
    // for a step.
    if (p.inWorld) dynamics_->updateSingleAabb(b);
}

void PhysicsWorld::syncFromTransforms() {
    flush();
    // Queries sync too, many times a frame: nothing to do while no transform changed and no
    // body has a move pending.
    if (Transform::changeCount() == syncedChanges_ && !movesPending_) return;
    movesPending_ = false;
    for (Proxy* p : proxies_) {
        if (!p->object) continue;
        // A requested move wins over a change made to the transform in the meantime, which is
        // overwritten here.
        if (p->kind == ProxyKind::Body && p->hasMove) {
            p->hasMove = false;
            btRigidBody* b = p->rigid();
            btTransform target = bt(p->movePosition, p->moveRotation);
            b->setWorldTransform(target);
            // A kinematic body keeps its old interpolation pose: Bullet derives its velocity from
            // the difference between the two, and with that it pushes what it touches. The same
            // holds for the transform path below.
            if (!isKinematic(*p)) {
                b->setInterpolationWorldTransform(target);
                b->activate(true);
            }
            p->transform->setPositionAndRotation(p->movePosition, p->moveRotation);
            p->signature = chainSignature(*p->transform);
            dynamics_->updateSingleAabb(b);
            continue;
        }
        std::uint64_t sig = chainSignature(*p->transform);
        if (sig == p->signature) continue;
        // Stored before the pose is checked, so a bad pose on a static collider is reported once
        // per change and not at every sync.
        p->signature = sig;
        btTransform pose = poseOf(*p);
        if (!finite(pose)) {
            log::warning(p->transform->gameObject().name() +
                         ": transform set to a non-finite pose; the physics pose is kept");
            if (p->kind == ProxyKind::Body) {
                const btTransform& t = p->object->getWorldTransform();
                p->transform->setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
                p->signature = chainSignature(*p->transform);
            }
            continue;
        }
        // Going on would wake the body and reset its interpolation whenever a parent is touched.
        if (p->kind == ProxyKind::Body && !isKinematic(*p) && samePose(pose, p->object->getWorldTransform()))
            continue; // a parent was touched but this body did not move (a ragdoll container re-pinned)
        p->object->setWorldTransform(pose);
        if (p->kind != ProxyKind::Body || !isKinematic(*p)) p->object->setInterpolationWorldTransform(pose);
        if (p->kind == ProxyKind::Body) {
            p->object->activate(true);
            p->currentPosition = p->previousPosition = toVec(pose.getOrigin());
            p->currentRotation = p->previousRotation = toQuat(pose.getRotation());
        }
        dynamics_->updateSingleAabb(p->object.get());
    }
    // Read after the loop because the loop itself writes transforms. An earlier count would make
    // the next query walk all proxies again.
    syncedChanges_ = Transform::changeCount();
}

// nearCallback reads just these cached words, so a layer or kinematic change made after this point
// takes effect in the next step.
void PhysicsWorld::refreshFilterCache() {
    for (Proxy* p : proxies_) {
        p->cachedLayer = p->layer();
        p->cachedDynamic = isDynamic(*p);
        if (p->object) p->object->setUserIndex2(filterWord(*p));
    }
}

// The order carries the result: transforms go in before the filter words and springs are worked
// out, and poses are written back before contact events go out, so callbacks see the objects where
// the step left them.
void PhysicsWorld::step() {
    proxies_.compact(); // close the gaps of what went since the last step
    joints_.compact();
    syncFromTransforms();
    refreshFilterCache();
    applySprings();
    // A body sent to absurd speeds is stopped before it can drag its neighbours along.
    for (Proxy* p : proxies_)
        if (p->kind == ProxyKind::Body && p->inWorld) {
            if (!isKinematic(*p) && !sane(*p->rigid())) freeze(*p);
            // Read after a possible freeze and before the solver overwrites them, so these are the
            // velocities the body entered the step with.
            p->linearBefore = p->rigid()->getLinearVelocity();
            p->angularBefore = p->rigid()->getAngularVelocity();
        }
    const float dt = Time::fixedDeltaTime();
    // With zero substeps Bullet advances once by exactly dt and keeps no remainder of its own; the
    // frame loop decides how many steps run.
    dynamics_->stepSimulation(dt, 0, dt);
    ++steps_;
    simulatedTime_ += double(dt);
    writePoses();
    collectContacts();
    // Held as Refs because the contact callbacks delivered in between may destroy a joint; its Ref
    // then gives null and the joint is skipped.
    std::vector<Ref<Joint>> broken;
    checkJointBreaks(broken);
    deliverEvents();
    for (Ref<Joint>& ref : broken) {
        Joint* j = ref.get();
        if (!j) continue;
        GameObject& go = j->gameObject();
        const float force = j->breakForce();
        // Indexed, with the size read again each round, because a callback may add components and
        // so invalidate iterators.
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            if (c->isActiveAndEnabled() && !c->isBeingDestroyed()) c->onJointBreak(force);
        }
        engine::destroy(j);
    }
}

bool PhysicsWorld::sane(const btRigidBody& b) {
    const btTransform& t = b.getWorldTransform();
    // Finiteness comes first because a NaN distance compares false with the limit and would pass.
    // With the limit squared to 1e14, a body at 2e7 gives 4e14 and is rejected.
    if (!finite(t) || t.getOrigin().length2() > kRunawayDistance * kRunawayDistance) return false;
    const btVector3 &v = b.getLinearVelocity(), &w = b.getAngularVelocity();
    return std::isfinite(v.length2()) && std::isfinite(w.length2()) &&
           v.length2() < kRunawaySpeed * kRunawaySpeed && w.length2() < kRunawaySpeed * kRunawaySpeed;
}

// Puts the Bullet body back to the last pose that passed sane() and takes away its motion. The
// Transform is not written here; writePoses() does that for the bodies it freezes itself.
void PhysicsWorld::freeze(Proxy& p) {
    log::warning(p.body->gameObject().name() +
                 ": Rigidbody reached a non-finite or runaway state; it is frozen at its last finite pose");
    btRigidBody* b = p.rigid();
    b->setWorldTransform(p.lastGood);
    b->setInterpolationWorldTransform(p.lastGood);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // Forces gathered before the failure would otherwise still be waiting for the next step.
    b->clearForces();
    p.body->frozenByError_ = true;
    applyBodySettings(p);
    dynamics_->updateSingleAabb(b);
}

void PhysicsWorld::writePoses() {
    if (writeOrderDirty_) {
        writeOrder_.clear();
        for (Proxy* p : proxies_)
            if (p->kind == ProxyKind::Body) writeOrder_.push_back(p);
        // A child's local pose is computed from its parent's world pose, so parents must be
        // written first. The stable sort keeps bodies of equal depth in proxy order, which makes
        // the sequence repeatable.
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const Proxy* x, const Proxy* y) { return x->depth < y->depth; });
        writeOrderDirty_ = false;
    }
    for (Proxy* p : writeOrder_) {
        if (!p->inWorld || isKinematic(*p)) continue;
        btRigidBody* b = p->rigid();
        btTransform t = b->getWorldTransform();
        if (!sane(*b)) {
            freeze(*p);
            // The copy above was taken before the freeze and still holds the bad pose.
            t = p->lastGood;
        } else {
            p->lastGood = t;
        }
        Vec3 pos = toVec(t.getOrigin());
        Quat rot = toQuat(t.getRotation());
        // Shifted before the sleeping test below, so a body that falls asleep ends with both poses
        // equal and stops being interpolated.
        p->previousPosition = p->currentPosition;
        p->previousRotation = p->currentRotation;
        p->currentPosition = pos;
        p->currentRotation = rot;
        const bool sleeping = b->getActivationState() == ISLAND_SLEEPING;
        // A sleeping body whose chain is unchanged already has the right transform. If a parent
        // moved, the signature differs and the world pose is written again, so the body stays
        // where it is.
        if (sleeping && chainSignature(*p->transform) == p->signature) continue;
        writePose(*p->transform, pos, rot);
    }
    // The cached parent may be destroyed before the next step, so the pointer must not outlive
    // this loop.
    poseParent_ = nullptr;
    for (Proxy* p : writeOrder_)
        if (p->inWorld && !isKinematic(*p)) p->signature = chainSignature(*p->transform);
}

// Sets a world pose, reusing the parent's world pose for siblings (ragdoll bones share one).
void PhysicsWorld::writePose(Transform& t, Vec3 position, Quat rotation) {
    const Transform* parent = t.parent();
    if (!parent) {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
        return;
    }
    // The pointer alone is not enough: the parent may be a body that was moved after its pose was
    // cached.
    const std::uint64_t sig = chainSignature(*parent);
    if (parent != poseParent_ || sig != poseParentSignature_) {
        poseParent_ = parent;
        poseParentSignature_ = sig;
        poseParentPosition_ = parent->position();
        poseParentRotation_ = parent->rotation();
        // The short formula below leaves scale out, so it is used just for an exact scale of 1;
        // other parents take the general setter.
        poseParentUnscaled_ = parent->lossyScale() == Vec3(1);
    }
    if (!poseParentUnscaled_) {
        t.setPositionAndRotation(position, rotation);
        return;
    }
    const Quat inv = glm::inverse(poseParentRotation_);
    // With the parent at (2,0,0) turned 90 degrees about Y, a world position of (2,0,-3) has the
    // offset (0,0,-3) and becomes the local position (3,0,0).
    t.setLocalPosition(inv * (position - poseParentPosition_));
    t.setLocalRotation(inv * rotation);
}

// Tells how far the frame time has run past the last step. With dt 0.02, simulated time 1.00 and
// frame time 1.005 the result is 0.25; frames outside the interval are clamped, and a dt of zero
// gives 1 without dividing.
float PhysicsWorld::interpolationFactor() const {
    const float dt = Time::fixedDeltaTime();
    if (dt <= 0) return 1.f;
    return std::clamp(static_cast<float>((Time::time() - simulatedTime_) / double(dt)), 0.f, 1.f);
}

bool PhysicsWorld::broadphaseAllowed(const Proxy& a, const Proxy& b) {
    if (!a.hasShape || !b.hasShape) return false;
    // A trigger attached to a body moves with it and can therefore meet static colliders; one
    // without a body counts as static.
    const bool aMoves = a.kind == ProxyKind::Body || (a.kind == ProxyKind::Trigger && a.body);
    const bool bMoves = b.kind == ProxyKind::Body || (b.kind == ProxyKind::Trigger && b.body);
    if (!aMoves && !bMoves) return false;
    if (a.body && a.body == b.body) return false; // a body's own triggers
    return true;
}

bool PhysicsWorld::pairAllowed(const Proxy& a, const Proxy& b) const {
    // Builds fresh words, unlike nearCallback, so the answer includes changes made since the last
    // refresh.
    return filterWordsAllowed(filterWord(a), filterWord(b));
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (collide) {
        // Both rows are written to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 5
        // and row 5 gets bit 3. Both numbers must be within 0..31.
        layerMask_[a] |= 1u << b;
        layerMask_[b] |= 1u << a;
    } else {
        layerMask_[a] &= ~(1u << b);
        layerMask_[b] &= ~(1u << a);
    }
    // Bullet leaves sleeping bodies alone, so one resting on a layer that no longer collides would
    // hang in the air unless woken.
    for (Proxy* p : proxies_)
        if (p->object) p->object->activate();
}

void PhysicsWorld::setIgnore(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (ignore) {
        // Setting the same pair twice must neither list the partner twice nor raise the count,
        // which forgetIgnores() lowers once per listed partner.
        if (ignored(a, b)) return;
        a.link_.ignoreBits |= ignoreBitsOf(b.serial());
        b.link_.ignoreBits |= ignoreBitsOf(a.serial());
        a.link_.ignoring.push_back(b.serial());
        b.link_.ignoring.push_back(a.serial());
        ignoringColliders_[a.serial()] = &a;
        ignoringColliders_[b.serial()] = &b;
        ++ignoredPairs_;
    } else {
        if (!ignored(a, b)) return;
        dropPartner(a, b.serial());
        dropPartner(b, a.serial());
        --ignoredPairs_;
    }
    Proxy* pa = a.link_.proxy;
    Proxy* pb = b.link_.proxy;
    if (!pa || !pb || pa == pb || !pa->inWorld || !pb->inWorld) return; // paired up when they enter
    btBroadphaseProxy* ha = pa->object->getBroadphaseHandle();
    btBroadphaseProxy* hb = pb->object->getBroadphaseHandle();
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    if (ignore) {
        // Also releases the pair's contacts through the dispatcher, so touching colliders let go
        // at once. In the other branch, a second ignored pair between the same two proxies can
        // still keep them apart.
        cache->removeOverlappingPair(ha, hb, dispatcher_.get());
    } else if (broadphaseAllowed(*pa, *pb) && !proxiesIgnored(*pa, *pb)) {
        // The broadphase only pairs leaves when one of them moves out of its box; a pair let go
        // while the two already overlap is added here.
        const btDbvtVolume& va = static_cast<btDbvtProxy*>(ha)->leaf->volume;
        const btDbvtVolume& vb = static_cast<btDbvtProxy*>(hb)->leaf->volume;
        if (Intersect(va, vb) && !cache->findPair(ha, hb)) cache->addOverlappingPair(ha, hb);
    }
    pa->object->activate();
    pb->object->activate();
}

bool PhysicsWorld::ignored(const Collider& a, const Collider& b) const {
    // Searching one side is enough because setIgnore() enters each pair in both lists.
    const std::vector<unsigned long long>& list = a.link_.ignoring;
    return std::find(list.begin(), list.end(), b.serial()) != list.end();
}

bool PhysicsWorld::proxiesIgnored(const Proxy& a, const Proxy& b) const {
    if (ignoredPairs_ == 0) return false;
    // The broadphase asks this of every pair whose boxes meet, every step: most pairs are told
    // apart by the bits alone (bones of two fighters), the rest by the few partners listed.
    for (const Collider* ca : a.colliders) {
        const std::uint64_t bits = ca->link_.ignoreBits;
        if (bits == 0) continue;
        for (const Collider* cb : b.colliders) {
            const std::uint64_t theirs = ignoreBitsOf(cb->serial());
            // All bits of the partner must be present before the list is searched: 1011 against
            // 0110 shares just 0010, so that pair is skipped. Bits can match by chance, so the
            // list decides. One ignored pair rejects the two proxies as a whole.
            if ((bits & theirs) == theirs && ignored(*ca, *cb)) return true;
        }
    }
    return false;
}

void PhysicsWorld::forgetIgnores(Collider& c) {
    if (c.link_.ignoring.empty()) return;
    for (unsigned long long other : c.link_.ignoring) {
        auto it = ignoringColliders_.find(other);
        // This may erase the partner's map entry but never touches the list being walked, since a
        // collider cannot be its own partner.
        if (it != ignoringColliders_.end()) dropPartner(*it->second, c.serial());
        --ignoredPairs_;
    }
    c.link_.ignoring = {}; // its memory too
    ignoringColliders_.erase(c.serial());
}

void PhysicsWorld::dropPartner(Collider& c, unsigned long long partner) {
    // The partner's ignoreBits stay set, since other partners may share them. A leftover bit costs
    // a list search but cannot change the answer.
    std::erase(c.link_.ignoring, partner);
    if (c.link_.ignoring.empty()) {
        c.link_.ignoring = {};
        ignoringColliders_.erase(c.serial()); // no entry left behind for a collider
    }
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    // Bullet hands the new value to its active bodies regardless of useGravity, so the loop must
    // come afterwards to put zero back on those that have it off and to reach the sleeping ones.
    dynamics_->setGravity(bt(g));
    for (Proxy* p : proxies_)
        if (p->kind == ProxyKind::Body && p->object) {
            p->rigid()->setGravity(p->body->useGravity() ? bt(g) : btVector3(0, 0, 0));
            p->object->activate();
        }
}

} // namespace engine::physics_detail

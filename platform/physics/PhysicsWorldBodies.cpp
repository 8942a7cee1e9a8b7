// The physics world's body proxies: colliders and rigid bodies registering, each collider bound to
// the body it moves with (or standing alone), and the Bullet objects and shapes built for them.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine::physics_detail {

// Keeps Bullet's objects in step with the colliders and rigid bodies that register. Registering or
// changing a collider queues it, and flush later does the work in three stages: binding colliders,
// rebuilding body shapes, rebuilding joints, in that order because one stage can mark work for the
// next. A solid collider below a registered body becomes part of that body's shape, while a
// trigger or a lone collider gets a proxy and an object of its own. A body has its proxy at once
// but its Bullet object comes with the first rebuild, so proxyOf flushes before it answers.
int Proxy::layer() const {
    if (kind == ProxyKind::Body) return body->gameObject().layer();
    return colliders.empty() ? 0 : colliders.front()->gameObject().layer();
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.link_.registered) return;
    c.link_.registered = true;
    // A fresh number on each registration, so a collider switched off and on again sorts after
    // those that stayed.
    c.link_.order = ++colliderOrder_;
    colliders_.insert(&c);
    dirtyColliders_.push_back(&c);
    resumeTriggerPairsOf(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.link_.registered) return;
    // Has to come before endPairsOf: it takes the trigger pairs of a solid collider out of
    // previous_, and a pair still there would be given its exit now.
    if (!c.isBeingDestroyed()) suspendTriggerPairsOf(c);
    endPairsOf(c);
    unbind(c);
    c.link_.registered = false;
    colliders_.erase(&c);
    // Removes duplicates too, as colliderChanged may have queued the collider several times; a
    // pointer left behind could dangle by the next flush.
    std::erase(dirtyColliders_, &c);
    if (c.isBeingDestroyed()) forgetIgnores(c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.link_.registered) dirtyColliders_.push_back(&c);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.link_.registered) return;
    rb.link_.registered = true;
    bodies_.insert(&rb);
    Proxy* p = createProxy(ProxyKind::Body, rb.transform());
    p->body = &rb;
    rb.link_.proxy = p;
    shapesDirty_ = true;
    // Colliders below it now move with it (unless a nearer body claims them when rebound): found
    // in its own subtree, not by a scan of every collider, and rebound in registration order.
    std::vector<Collider*> below;
    collectColliders(rb.transform(), below);
    std::sort(below.begin(), below.end(),
              [](const Collider* x, const Collider* y) { return x->link_.order < y->link_.order; });
    dirtyColliders_.insert(dirtyColliders_.end(), below.begin(), below.end());
    // A joint may have been waiting for this body: buildJoint gives up while either end is
    // unregistered, so all of them are tried again.
    allJointsDirty_ = true;
    jointsDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (!rb.link_.registered) return;
    Proxy* p = rb.link_.proxy;
    // Cleared before the colliders are queued, so that owningBody passes over this body when they
    // are bound again.
    rb.link_.registered = false;
    rb.link_.proxy = nullptr;
    bodies_.erase(&rb);
    if (!p) return;
    dropJointsOf(*p);
    for (Collider* c : p->colliders) {
        // With the link empty, the later unbind does not reach for the proxy deleted below.
        c->link_.proxy = nullptr;
        dirtyColliders_.push_back(c);
    }
    p->colliders.clear();
    // Riders are trigger proxies that keep their own object. They forget the body here and their
    // one collider is queued, so bind can find the next body up.
    for (Proxy* q : p->riders) {
        q->body = nullptr;
        dirtyColliders_.push_back(q->colliders.front());
    }
    p->riders.clear();
    destroyProxy(p);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
    // Nothing is lost when there is no object yet, since rebuildBody applies the settings once it
    // has made one.
    if (Proxy* p = rb.link_.proxy; p && p->object) applyBodySettings(*p);
}

void PhysicsWorld::collectColliders(const Transform& t, std::vector<Collider*>& out) {
    for (const auto& comp : t.gameObject().components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->link_.registered) out.push_back(c);
    for (const Transform* child : t.children())
        collectColliders(*child, out);
}

// Walks up from the collider's own object, so the nearest registered body wins. An unregistered
// body is passed over, and the collider then belongs to the next one above.
Rigidbody* PhysicsWorld::owningBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->link_.registered) return rb;
    return nullptr;
}

Proxy* PhysicsWorld::createProxy(ProxyKind kind, Transform& t) {
    auto* p = new Proxy();
    p->kind = kind;
    p->transform = &t;
    p->serial = nextProxySerial_++;
    // Depth is the number of ancestors: 0 for a root, 2 for a grandchild. It is counted once,
    // here.
    for (const Transform* up = t.parent(); up; up = up->parent())
        ++p->depth;
    proxies_.push_back(p);
    writeOrderDirty_ = true;
    return p;
}

// Bullet and the carrying body's rider list both hold plain pointers to the proxy or its object,
// so both let go before the delete.
void PhysicsWorld::destroyProxy(Proxy* p) {
    removeFromWorld(*p);
    if (p->kind == ProxyKind::Trigger && p->body)
        if (Proxy* carrier = p->body->link_.proxy) std::erase(carrier->riders, p);
    proxies_.erase(p);
    writeOrderDirty_ = true;
    delete p;
}

// A body's proxy outlives the collider and just has its shape marked stale; a static or trigger
// proxy exists for this one collider and goes with it.
void PhysicsWorld::unbind(Collider& c) {
    Proxy* p = c.link_.proxy;
    c.link_.proxy = nullptr;
    if (!p) return;
    if (p->kind == ProxyKind::Body) {
        std::erase(p->colliders, &c);
        p->shapeDirty = true;
        shapesDirty_ = true;
    } else {
        destroyProxy(p);
    }
}

// Starts from scratch by unbinding first, so it can be repeated. Binding to the same body again
// still marks the shape dirty, which is how a changed collider gets a new shape.
void PhysicsWorld::bind(Collider& c) {
    if (!c.link_.registered) return;
    unbind(c);
    Rigidbody* rb = owningBody(c);
    if (!c.isTrigger() && rb) {
        // The collider stays registered but has no proxy, so it takes no part in the simulation
        // until a later bind finds it a place.
        if (c.staticOnly()) {
            log::warning(c.gameObject().name() +
                         ": a triangle mesh collider cannot move with a Rigidbody; it is left out");
            return;
        }
        Proxy* bp = rb->link_.proxy;
        // Kept sorted by serial whatever the binding order: 5 goes between 3 and 8. The first
        // collider matters, as rebuildBody takes friction and bounciness from it.
        auto pos =
            std::upper_bound(bp->colliders.begin(), bp->colliders.end(), &c,
                             [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
        bp->colliders.insert(pos, &c);
        bp->shapeDirty = true;
        shapesDirty_ = true;
        c.link_.proxy = bp;
        return;
    }
    Proxy* p = createProxy(c.isTrigger() ? ProxyKind::Trigger : ProxyKind::Static, c.transform());
    // A trigger below a body remembers it and is listed as its rider, without joining the body's
    // shape.
    p->body = c.isTrigger() ? rb : nullptr;
    if (p->body && rb->link_.proxy) rb->link_.proxy->riders.push_back(p);
    p->colliders = {&c};
    c.link_.proxy = p;
    buildSingle(*p);
}

// A body's pose is its transform's, because collider offsets are already inside its shape. Other
// proxies add theirs: an offset of (1, 0, 0) on an object turned 90 degrees about Y lands at (0,
// 0, -1) from it.
btTransform PhysicsWorld::poseOf(const Proxy& p) const {
    Vec3 pos = p.transform->position();
    Quat rot = p.transform->rotation();
    if (p.kind != ProxyKind::Body) {
        pos += rot * p.offsetPosition;
        rot = rot * p.offsetRotation;
    }
    return bt(pos, rot);
}

std::uint64_t PhysicsWorld::chainSignature(const Transform& t) const {
    return t.worldStamp();
}

void PhysicsWorld::buildSingle(Proxy& p) {
    Collider& c = *p.colliders.front();
    Vec3 scale = c.transform().lossyScale();
    p.shape.reset(c.createShape(scale));
    p.hasShape = true;
    // Scaled here because poseOf applies rotation and position but no scale: a centre of (0, 1, 0)
    // at scale 2 becomes (0, 2, 0).
    p.offsetPosition = c.center() * scale;
    p.offsetRotation = c.shapeRotation();
    if (p.kind == ProxyKind::Static) {
        // Zero mass makes Bullet treat the body as static; without a motion state, its pose is the
        // one set below.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
        p.object = std::make_unique<btRigidBody>(info);
    } else {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair when both objects are inactive. A trigger that stays active is still
        // tested against sleeping bodies.
        p.object->setActivationState(DISABLE_DEACTIVATION);
    }
    p.object->setCollisionFlags(p.object->getCollisionFlags() |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    p.object->setFriction(c.friction());
    p.object->setRestitution(c.bounciness());
    btTransform pose = poseOf(p);
    if (!finite(pose)) {
        log::warning(c.gameObject().name() +
                     ": collider placed at a non-finite position; kept at the origin");
        pose.setIdentity();
    }
    p.object->setWorldTransform(pose);
    p.object->setInterpolationWorldTransform(pose);
    p.signature = chainSignature(*p.transform);
    // Comes last because Bullet computes the broadphase box from the shape and pose at insertion.
    addToWorld(p);
}

void PhysicsWorld::rebuildBody(Proxy& p) {
    p.shapeDirty = false;
    Rigidbody& rb = *p.body;
    Vec3 bodyPos = p.transform->position();
    Quat bodyRot = p.transform->rotation();
    Quat invRot = glm::inverse(bodyRot);

    // The old shapes live until this method returns: the object points at them until it is given
    // the new one, and cached pairs are cleaned only near the end.
    std::unique_ptr<btCollisionShape> oldShape = std::move(p.shape);
    std::vector<std::unique_ptr<btCollisionShape>> oldChildren = std::move(p.children);
    p.children.clear();
    bool hadShape = p.hasShape;

    struct Part {
        std::unique_ptr<btCollisionShape> shape;
        btTransform local;
    };
    std::vector<Part> parts;
    bool single = false;
    for (Collider* c : p.colliders) {
        Vec3 scale = c->transform().lossyScale();
        // Into the body's space, in world units: with an unrotated body at (5, 0, 0), a collider
        // centred at (5, 2, 0) gets (0, 2, 0).
        Vec3 pos = invRot * (c->transform().transformPoint(c->center()) - bodyPos);
        Quat rot = invRot * c->transform().rotation() * c->shapeRotation();
        parts.push_back({std::unique_ptr<btCollisionShape>(c->createShape(scale)), bt(pos, rot)});
    }
    if (parts.size() == 1) {
        const btTransform& local = parts.front().local;
        btQuaternion q = local.getRotation();
        // A lone part can be used without a compound only if it sits on the body's origin,
        // unrotated. The absolute value is needed because q and -q are the same rotation, so w may
        // be near 1 or -1.
        single = local.getOrigin().length2() < 1e-12f && std::abs(std::abs(q.w()) - 1.f) < 1e-6f;
    }
    if (parts.empty()) {
        p.shape = std::make_unique<btSphereShape>(0.1f); // placeholder for mass and inertia; touches nothing
        p.hasShape = false;
        p.compound = false;
    } else if (single) {
        p.shape = std::move(parts.front().shape);
        p.hasShape = true;
        p.compound = false;
    } else {
        // The argument turns on Bullet's tree over the children: off for four parts, on from five.
        auto compound = std::make_unique<btCompoundShape>(parts.size() > 4);
        for (Part& part : parts) {
            compound->addChildShape(part.local, part.shape.get());
            // A compound does not own its children, so the proxy keeps them alive beside it.
            p.children.push_back(std::move(part.shape));
        }
        p.shape = std::move(compound);
        p.hasShape = true;
        p.compound = true;
    }

    // Only the first build creates the object and uses the pending velocities. Later builds swap
    // the shape on the same object, so its motion carries on.
    if (!p.object) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, p.shape.get());
        auto body = std::make_unique<btRigidBody>(info);
        btTransform pose = bt(bodyPos, bodyRot);
        if (!finite(pose)) {
            log::warning(rb.gameObject().name() +
                         ": Rigidbody placed at a non-finite position; kept at the origin");
            pose.setIdentity();
        }
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->setLinearVelocity(bt(rb.pendingVelocity_));
        body->setAngularVelocity(bt(rb.pendingAngularVelocity_));
        body->setSleepingThresholds(0.2f, 0.25f);
        p.lastGood = pose;
        p.currentPosition = p.previousPosition = toVec(pose.getOrigin());
        p.currentRotation = p.previousRotation = toQuat(pose.getRotation());
        p.object = std::move(body);
        p.signature = chainSignature(*p.transform);
    } else {
        p.object->setCollisionShape(p.shape.get());
    }
    // One surface serves the whole body: that of the collider with the lowest serial, or the
    // defaults if there is none.
    const Collider* first = p.colliders.empty() ? nullptr : p.colliders.front();
    p.object->setFriction(first ? first->friction() : 0.6f);
    p.object->setRestitution(first ? first->bounciness() : 0.f);
    // Needs the new shape and hasShape in place, as inertia and sweep points are derived from
    // them.
    applyBodySettings(p);
    // Gaining the first collider or losing the last one takes the body out and back in. Its joints
    // are dropped before that and marked dirty, and flush rebuilds them in its next stage.
    if (p.inWorld && hadShape != p.hasShape) {
        // Pairs rejected without a shape are only found again after a fresh insertion.
        dropJointsOf(p);
        removeFromWorld(p);
    }
    // Cached pairs still hold collision algorithms made for the old shape. Cleaning them makes
    // Bullet create new ones, and the box is refreshed to the new size.
    if (p.inWorld) {
        dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            p.object->getBroadphaseHandle(), dispatcher_.get());
        dynamics_->updateSingleAabb(p.object.get());
    } else {
        addToWorld(p);
    }
}

namespace {
// The points a body sweeps along a step and the radius of the spheres: along each convex part's
// longest axis its two ends, less the part's half thickness (a capsule's two cap centres), or its
// centre; the radius is half the thinnest half thickness, so the spheres lie well inside.
void sweepPointsOf(const btCollisionShape& shape, const btTransform& local, std::vector<btVector3>& points,
                   float& thinnest) {
    // Recurses with the transforms multiplied, so the points of nested parts end up in the body's
    // space.
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            sweepPointsOf(*compound.getChildShape(i), local * compound.getChildTransform(i), points,
                          thinnest);
        return;
    }
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    shape.getAabb(identity, lo, hi);
    const btVector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const int longest = half.maxAxis();
    const float thin = half[half.minAxis()];
    // Shared by all parts, so one thin part shrinks the spheres of the whole body.
    thinnest = std::min(thinnest, thin);
    btVector3 along(0, 0, 0);
    // A capsule of radius 0.5 and full height 2 has half sizes 0.5, 1, 0.5, which puts its points
    // 0.5 either side of the centre. A cube gives 0 and keeps just its centre.
    along[longest] = half[longest] - thin;
    if (along[longest] > 0.25f * thin) {
        points.push_back(local * (centre + along));
        points.push_back(local * (centre - along));
    } else {
        points.push_back(local * centre);
    }
}
} // namespace

// Writes all settings afresh from the Rigidbody, so it can be called again after any change,
// including a switch to or from kinematic.
void PhysicsWorld::applyBodySettings(Proxy& p) {
    btRigidBody* b = p.rigid();
    if (!b) return;
    Rigidbody& rb = *p.body;
    const float dt = Time::fixedDeltaTime();
    int flags = b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isKinematic(p)) {
        b->setMassProps(0, btVector3(0, 0, 0));
        // Setting zero mass raises Bullet's static flag, so the flags are written after it to
        // leave the body kinematic.
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        b->setCollisionFlags(flags);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // Without colliders the shape is the placeholder sphere of radius 0.1, which gives a mass
        // of 1 an inertia of 0.4 × 0.01 = 0.004.
        p.shape->calculateLocalInertia(rb.mass(), inertia);
        b->setMassProps(rb.mass(), inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        b->setCollisionFlags(flags);
        // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // would never sleep again without the forced change.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
    b->updateInertiaTensor();
    // Without this flag addRigidBody would overwrite the gravity set on the next line with the
    // world's, even for a body that uses none.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(rb.useGravity() ? bt(gravity_) : btVector3(0, 0, 0));
    // Drag slows by (1 − drag × dt) per step; Bullet damps by (1 − d)^dt.
    auto damping = [dt](float drag) {
        // With drag 1 and dt 0.02 a step keeps 0.98, so d = 1 - 0.98^50, about 0.636. From drag 50
        // up nothing is kept and d is 1. The result depends on dt, so it holds for the current
        // fixed step.
        float perStep = std::max(0.f, 1.f - drag * dt);
        return perStep <= 0.f ? 1.f : 1.f - std::pow(perStep, 1.f / dt);
    };
    b->setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    unsigned c = rb.constraints();
    b->setLinearFactor(btVector3(c & kFreezePositionX ? 0.f : 1.f, c & kFreezePositionY ? 0.f : 1.f,
                                 c & kFreezePositionZ ? 0.f : 1.f));
    b->setAngularFactor(btVector3(c & kFreezeRotationX ? 0.f : 1.f, c & kFreezeRotationY ? 0.f : 1.f,
                                  c & kFreezeRotationZ ? 0.f : 1.f));
    // Emptied first, so a body that stops being continuous, turns kinematic or loses its shape
    // keeps no old points.
    p.sweepPoints.clear();
    p.sweepRadius = 0;
    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous && p.hasShape && !isKinematic(p)) {
        btTransform identity;
        identity.setIdentity();
        float thinnest = 1e30f;
        sweepPointsOf(*p.shape, identity, p.sweepPoints, thinnest);
        p.sweepRadius = thinnest * 0.5f;
        // Written as a negation so that NaN is rejected along with zero.
        if (!(p.sweepRadius > 0)) p.sweepPoints.clear();
        p.sweepReach = 0;
        for (const btVector3& point : p.sweepPoints)
            p.sweepReach = std::max(p.sweepReach, point.length());
    }
    writeOrderDirty_ = true;
}

void PhysicsWorld::addToWorld(Proxy& p) {
    if (p.inWorld || !p.object) return;
    p.object->setUserPointer(&p);
    // Rigid bodies need addRigidBody to be simulated; a trigger's plain object is only tested for
    // collisions.
    if (btRigidBody* b = p.rigid())
        dynamics_->addRigidBody(b);
    else
        dynamics_->addCollisionObject(p.object.get());
    p.inWorld = true;
}

void PhysicsWorld::removeFromWorld(Proxy& p) {
    if (!p.inWorld) return;
    if (btRigidBody* b = p.rigid())
        dynamics_->removeRigidBody(b);
    else
        dynamics_->removeCollisionObject(p.object.get());
    p.inWorld = false;
}

void PhysicsWorld::flush() {
    if (dirtyColliders_.empty() && !shapesDirty_ && !jointsDirty_) return; // the common case: O(1)
    if (!dirtyColliders_.empty()) {
        // Taken out of the member first, so colliders queued while binding wait for the next flush
        // instead of changing the list being walked.
        std::vector<Collider*> dirty = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        std::unordered_set<Collider*> seen;
        for (Collider* c : dirty)
            if (seen.insert(c).second) bind(*c);
    }
    if (shapesDirty_) {
        // Reset before the loop, so a mark set during a rebuild is not wiped. The same holds for
        // the joint flag below.
        shapesDirty_ = false;
        for (std::size_t i = 0; i < proxies_.slots(); ++i) // rebuilding may add proxies
            if (Proxy* p = proxies_.at(i); p && p->kind == ProxyKind::Body && p->shapeDirty) rebuildBody(*p);
    }
    if (jointsDirty_) {
        jointsDirty_ = false;
        const bool all = std::exchange(allJointsDirty_, false);
        for (JointLink* link : joints_)
            if (link->dirty || all) buildJoint(*link);
    }
}

// Returns null for an unregistered body. The link is read after the flush, which may have just
// built the object.
Proxy* PhysicsWorld::proxyOf(const Rigidbody& rb) {
    if (!rb.link_.registered) return nullptr;
    flush();
    return rb.link_.proxy && rb.link_.proxy->object ? rb.link_.proxy : nullptr;
}

} // namespace engine::physics_detail

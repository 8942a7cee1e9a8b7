#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine::physics_detail {

namespace {

PhysicsWorld* g_world = nullptr;
bool g_stale = false; // World::reset() began: the next use starts a fresh world
bool g_resetSubscribed = false;

// Solid pairs touch as soon as Bullet keeps a contact point for them (it starts pushing a few
// millimetres before the surfaces meet); a trigger is entered only once the shapes overlap.
constexpr float kTriggerTouchDistance = 0.f;
// Beyond these a body is taken as blown up (the float pose would soon stop meaning anything).
constexpr float kRunawayDistance = 1e7f;
constexpr float kRunawaySpeed = 1e6f;

Proxy* proxyFor(const btCollisionObject* o) {
    return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return finite(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

bool samePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1.f - 1e-7f;
}

bool isKinematic(const Proxy& p) {
    return p.kind == ProxyKind::Body && (p.body->isKinematic() || p.body->isFrozenByError());
}
bool isDynamic(const Proxy& p) {
    return p.kind == ProxyKind::Body && !isKinematic(p);
}

// Rejects pairs that can never touch before Bullet pairs them up: static with static, a body with
// its own triggers, and ignored pairs (a fighter's own bones), which thus never reach the pair cache.
struct OverlapFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Proxy* a = proxyFor(static_cast<btCollisionObject*>(p0->m_clientObject));
        Proxy* b = proxyFor(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return PhysicsWorld::broadphaseAllowed(*a, *b) && !world->proxiesIgnored(*a, *b);
    }
};

// Checks the live layer matrix and kinematic switches for every pair, every step.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Proxy* a = proxyFor(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    Proxy* b = proxyFor(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (a && b && g_world && !g_world->pairAllowed(*a, *b)) {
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
    Collider* ca = a->colliderAt(w0->m_index);
    Collider* cb = b->colliderAt(w1->m_index);
    if (!ca || !cb) return false;
    cp.m_combinedFriction = (ca->friction() + cb->friction()) * 0.5f;
    cp.m_combinedRestitution = (ca->bounciness() + cb->bounciness()) * 0.5f;
    return false;
}

bool acceptCollider(const Collider* c, int mask, bool triggers) {
    if (!c) return false;
    if (c->isTrigger() && !triggers) return false;
    int layer = c->gameObject().layer();
    return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

bool proxyQueryable(btBroadphaseProxy* proxy, bool triggers) {
    Proxy* p = proxyFor(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!p || !p->hasShape) return false;
    return triggers || p->kind != ProxyKind::Trigger;
}

Collider* hitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    Proxy* p = proxyFor(o);
    if (!p) return nullptr;
    return p->colliderAt(info ? info->m_triangleIndex : 0);
}

// Rotation taking +Z (hinges) or +X (cone twists) onto the given axes.
btMatrix3x3 basisFrom(Vec3 primary, Vec3 secondaryHint, int primaryColumn) {
    Vec3 p = math::normalizedOrZero(primary);
    if (glm::length(p) < 0.5f) p = primaryColumn == 2 ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    Vec3 s = secondaryHint - p * glm::dot(secondaryHint, p);
    if (glm::length(s) < 1e-4f) {
        Vec3 alt = std::abs(p.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        s = alt - p * glm::dot(alt, p);
    }
    s = glm::normalize(s);
    Vec3 t = glm::cross(p, s);
    Vec3 x, y, z;
    if (primaryColumn == 2) {
        z = p;
        x = s;
        y = glm::cross(z, x);
    } else {
        x = p;
        y = s;
        z = t;
    }
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

} // namespace

int Proxy::layer() const {
    if (kind == ProxyKind::Body) return body->gameObject().layer();
    return colliders.empty() ? 0 : colliders.front()->gameObject().layer();
}

// ---------------------------------------------------------------- lifetime

PhysicsWorld& PhysicsWorld::instance() {
    if (g_world && g_stale) {
        delete g_world;
        g_world = nullptr;
    }
    if (!g_resetSubscribed) {
        g_resetSubscribed = true;
        World::current().resetting().subscribe([] { g_stale = true; });
    }
    if (!g_world) {
        g_stale = false;
        g_world = new PhysicsWorld();
    }
    return *g_world;
}

PhysicsWorld* PhysicsWorld::existing() {
    return g_world;
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(nearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    auto filter = std::make_unique<OverlapFilter>();
    filter->world = this;
    filter_ = std::move(filter);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(bt(gravity_));
    gContactAddedCallback = combineMaterials;
    std::fill(std::begin(layerMask_), std::end(layerMask_), 0xffffffffu);
    simulatedTime_ = Time::time();
    stepHook_ = World::current().hook(FramePhase::PhysicsStep).subscribe([this] {
        if (g_world == this && !g_stale) step();
    });
}

PhysicsWorld::~PhysicsWorld() {
    World::current().hook(FramePhase::PhysicsStep).unsubscribe(stepHook_);
    for (auto& link : joints_) {
        dropConstraint(*link);
        link->joint->link_ = {};
    }
    joints_.clear();
    for (Collider* c : colliders_)
        c->link_ = {};
    for (Rigidbody* rb : bodies_)
        rb->link_ = {};
    for (Proxy* p : proxies_) {
        removeFromWorld(*p);
        delete p;
    }
    proxies_.clear();
    dynamics_.reset();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider& c) {
    if (c.link_.registered) return;
    c.link_.registered = true;
    colliders_.push_back(&c);
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.link_.registered) return;
    endPairsOf(c);
    unbind(c);
    c.link_.registered = false;
    std::erase(colliders_, &c);
    std::erase(dirtyColliders_, &c);
    if (c.isBeingDestroyed()) forgetIgnores(c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.link_.registered) dirtyColliders_.push_back(&c);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.link_.registered) return;
    rb.link_.registered = true;
    bodies_.push_back(&rb);
    Proxy* p = createProxy(ProxyKind::Body, rb.transform());
    p->body = &rb;
    rb.link_.proxy = p;
    shapesDirty_ = true;
    // Colliders below it now move with it (unless a nearer body claims them when rebound).
    for (Collider* c : colliders_)
        if (c->transform().isChildOf(rb.transform())) dirtyColliders_.push_back(c);
    for (auto& link : joints_)
        link->dirty = true;
    jointsDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (!rb.link_.registered) return;
    Proxy* p = rb.link_.proxy;
    rb.link_.registered = false;
    rb.link_.proxy = nullptr;
    std::erase(bodies_, &rb);
    if (!p) return;
    for (auto& link : joints_)
        if (link->a == p || link->b == p) {
            dropConstraint(*link);
            link->dirty = true;
            jointsDirty_ = true;
        }
    for (Collider* c : p->colliders) {
        c->link_.proxy = nullptr;
        dirtyColliders_.push_back(c);
    }
    p->colliders.clear();
    for (Proxy* q : proxies_)
        if (q->kind == ProxyKind::Trigger && q->body == &rb) {
            q->body = nullptr;
            dirtyColliders_.push_back(q->colliders.front());
        }
    destroyProxy(p);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
    if (Proxy* p = rb.link_.proxy; p && p->object) applyBodySettings(*p);
}

void PhysicsWorld::addJoint(Joint& j) {
    if (j.link_.registered) return;
    auto link = std::make_unique<JointLink>();
    link->joint = &j;
    j.link_.registered = true;
    j.link_.joint = link.get();
    joints_.push_back(std::move(link));
    jointsDirty_ = true;
}

void PhysicsWorld::removeJoint(Joint& j) {
    if (!j.link_.registered) return;
    j.link_.registered = false;
    auto it = std::find_if(joints_.begin(), joints_.end(), [&](const auto& l) { return l->joint == &j; });
    if (it != joints_.end()) {
        dropConstraint(**it);
        joints_.erase(it);
    }
    j.link_.joint = nullptr;
}

void PhysicsWorld::jointChanged(Joint& j, bool reframe) {
    if (!j.link_.joint) return;
    j.link_.joint->dirty = true;
    if (reframe) j.link_.joint->framesKnown = false;
    jointsDirty_ = true;
}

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
    p.signature = chainSignature(*p.transform);
    if (p.inWorld) dynamics_->updateSingleAabb(b);
}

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
    for (const Transform* up = t.parent(); up; up = up->parent())
        ++p->depth;
    proxies_.push_back(p);
    writeOrderDirty_ = true;
    return p;
}

void PhysicsWorld::destroyProxy(Proxy* p) {
    removeFromWorld(*p);
    std::erase(proxies_, p);
    writeOrderDirty_ = true;
    delete p;
}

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

void PhysicsWorld::bind(Collider& c) {
    if (!c.link_.registered) return;
    unbind(c);
    Rigidbody* rb = owningBody(c);
    if (!c.isTrigger() && rb) {
        if (c.staticOnly()) {
            log::warning(c.gameObject().name() +
                         ": a triangle mesh collider cannot move with a Rigidbody; it is left out");
            return;
        }
        Proxy* bp = rb->link_.proxy;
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
    p->body = c.isTrigger() ? rb : nullptr;
    p->colliders = {&c};
    c.link_.proxy = p;
    buildSingle(*p);
}

// ---------------------------------------------------------------- building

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
    std::uint64_t sum = 0;
    for (const Transform* up = &t; up; up = up->parent())
        sum += std::uint64_t(up->version()) + 1;
    return sum;
}

void PhysicsWorld::buildSingle(Proxy& p) {
    Collider& c = *p.colliders.front();
    Vec3 scale = c.transform().lossyScale();
    p.shape.reset(c.createShape(scale));
    p.hasShape = true;
    p.offsetPosition = c.center() * scale;
    p.offsetRotation = c.shapeRotation();
    if (p.kind == ProxyKind::Static) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
        p.object = std::make_unique<btRigidBody>(info);
    } else {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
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
    addToWorld(p);
}

void PhysicsWorld::rebuildBody(Proxy& p) {
    p.shapeDirty = false;
    Rigidbody& rb = *p.body;
    Vec3 bodyPos = p.transform->position();
    Quat bodyRot = p.transform->rotation();
    Quat invRot = glm::inverse(bodyRot);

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
        Vec3 pos = invRot * (c->transform().transformPoint(c->center()) - bodyPos);
        Quat rot = invRot * c->transform().rotation() * c->shapeRotation();
        parts.push_back({std::unique_ptr<btCollisionShape>(c->createShape(scale)), bt(pos, rot)});
    }
    if (parts.size() == 1) {
        const btTransform& local = parts.front().local;
        btQuaternion q = local.getRotation();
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
        auto compound = std::make_unique<btCompoundShape>(parts.size() > 4);
        for (Part& part : parts) {
            compound->addChildShape(part.local, part.shape.get());
            p.children.push_back(std::move(part.shape));
        }
        p.shape = std::move(compound);
        p.hasShape = true;
        p.compound = true;
    }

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
    const Collider* first = p.colliders.empty() ? nullptr : p.colliders.front();
    p.object->setFriction(first ? first->friction() : 0.6f);
    p.object->setRestitution(first ? first->bounciness() : 0.f);
    applyBodySettings(p);
    if (p.inWorld && hadShape != p.hasShape) {
        // Pairs rejected without a shape are only found again after a fresh insertion.
        for (auto& link : joints_)
            if (link->a == &p || link->b == &p) {
                dropConstraint(*link);
                link->dirty = true;
                jointsDirty_ = true;
            }
        removeFromWorld(p);
    }
    if (p.inWorld) {
        dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            p.object->getBroadphaseHandle(), dispatcher_.get());
        dynamics_->updateSingleAabb(p.object.get());
    } else {
        addToWorld(p);
    }
}

void PhysicsWorld::applyBodySettings(Proxy& p) {
    btRigidBody* b = p.rigid();
    if (!b) return;
    Rigidbody& rb = *p.body;
    const float dt = Time::fixedDeltaTime();
    int flags = b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isKinematic(p)) {
        b->setMassProps(0, btVector3(0, 0, 0));
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        b->setCollisionFlags(flags);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        p.shape->calculateLocalInertia(rb.mass(), inertia);
        b->setMassProps(rb.mass(), inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        b->setCollisionFlags(flags);
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
    b->updateInertiaTensor();
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(rb.useGravity() ? bt(gravity_) : btVector3(0, 0, 0));
    // Drag slows by (1 − drag × dt) per step; Bullet damps by (1 − d)^dt.
    auto damping = [dt](float drag) {
        float perStep = std::max(0.f, 1.f - drag * dt);
        return perStep <= 0.f ? 1.f : 1.f - std::pow(perStep, 1.f / dt);
    };
    b->setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    unsigned c = rb.constraints();
    b->setLinearFactor(btVector3(c & kFreezePositionX ? 0.f : 1.f, c & kFreezePositionY ? 0.f : 1.f,
                                 c & kFreezePositionZ ? 0.f : 1.f));
    b->setAngularFactor(btVector3(c & kFreezeRotationX ? 0.f : 1.f, c & kFreezeRotationY ? 0.f : 1.f,
                                  c & kFreezeRotationZ ? 0.f : 1.f));
    writeOrderDirty_ = true;
}

void PhysicsWorld::addToWorld(Proxy& p) {
    if (p.inWorld || !p.object) return;
    p.object->setUserPointer(&p);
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
        std::vector<Collider*> dirty = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        std::unordered_set<Collider*> seen;
        for (Collider* c : dirty)
            if (seen.insert(c).second) bind(*c);
    }
    if (shapesDirty_) {
        shapesDirty_ = false;
        for (std::size_t i = 0; i < proxies_.size(); ++i)
            if (Proxy* p = proxies_[i]; p->kind == ProxyKind::Body && p->shapeDirty) rebuildBody(*p);
    }
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (auto& link : joints_)
            if (link->dirty) buildJoint(*link);
    }
}

Proxy* PhysicsWorld::proxyOf(const Rigidbody& rb) {
    if (!rb.link_.registered) return nullptr;
    flush();
    return rb.link_.proxy && rb.link_.proxy->object ? rb.link_.proxy : nullptr;
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::dropConstraint(JointLink& link) {
    if (link.constraint) {
        dynamics_->removeConstraint(link.constraint.get());
        link.constraint.reset();
    }
    if (link.collisionOff && link.a && link.b) {
        link.a->rigid()->setIgnoreCollisionCheck(link.b->rigid(), false);
        link.b->rigid()->setIgnoreCollisionCheck(link.a->rigid(), false);
    }
    link.collisionOff = false;
    link.a = link.b = nullptr;
}

void PhysicsWorld::buildJoint(JointLink& link) {
    dropConstraint(link);
    link.dirty = false;
    Joint& j = *link.joint;
    if (j.broken_ || !j.isActiveAndEnabled()) return;
    Rigidbody* rbA = nullptr;
    for (Rigidbody* rb : j.gameObject().getComponents<Rigidbody>())
        if (rb->link_.registered) rbA = rb;
    Proxy* a = rbA ? rbA->link_.proxy : nullptr;
    if (!a || !a->object) {
        if (!link.warned)
            log::warning(j.gameObject().name() + ": a joint needs a Rigidbody on the same object");
        link.warned = true;
        return;
    }
    Rigidbody* rbB = j.connectedBody();
    Proxy* b = nullptr;
    if (j.connectedSet_) {
        if (!rbB || !rbB->link_.registered || !rbB->link_.proxy || !rbB->link_.proxy->object) return; // slack
        b = rbB->link_.proxy;
        if (b == a) {
            if (!link.warned)
                log::warning(j.gameObject().name() + ": a joint cannot connect a body to itself");
            link.warned = true;
            return;
        }
    }
    link.a = a;
    link.b = b;
    btRigidBody& bodyA = *a->rigid();
    btRigidBody& bodyB = b ? *b->rigid() : btTypedConstraint::getFixedBody();
    const btTransform ta = bodyA.getWorldTransform();
    const btTransform tb = b ? bodyB.getWorldTransform() : btTransform::getIdentity();
    if (!link.framesKnown) {
        Vec3 worldAnchor = j.transform().transformPoint(j.anchor());
        if (j.autoConfigureConnectedAnchor())
            j.connectedAnchor_ = rbB && b ? rbB->transform().inverseTransformPoint(worldAnchor) : worldAnchor;
        Vec3 worldConnected =
            rbB && b ? rbB->transform().transformPoint(j.connectedAnchor_) : j.connectedAnchor_;
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) basis = basisFrom(hinge->axis(), Vec3(1, 0, 0), 2);
        if (auto* cone = dynamic_cast<ConeTwistJoint*>(&j))
            basis = basisFrom(cone->twistAxis(), cone->swingAxis(), 0);
        link.frameA = btTransform(basis, ta.inverse() * bt(worldAnchor));
        btTransform worldFrame = ta * link.frameA;
        link.frameB = tb.inverse() * worldFrame;
        link.frameB.setOrigin(tb.inverse() * bt(worldConnected));
        link.framesKnown = true;
    }
    if (dynamic_cast<SpringJoint*>(&j)) { // springs push with forces each step
        if (b && !j.enableCollision()) {
            bodyA.setIgnoreCollisionCheck(&bodyB, true);
            bodyB.setIgnoreCollisionCheck(&bodyA, true);
            link.collisionOff = true;
        }
        return;
    }
    btTypedConstraint* c = nullptr;
    if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
        auto* h = new btHingeConstraint(bodyA, bodyB, link.frameA, link.frameB);
        if (hinge->useLimits())
            h->setLimit(hinge->minAngle() * math::kDeg2Rad, hinge->maxAngle() * math::kDeg2Rad);
        c = h;
    } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(&j)) {
        auto* ct = new btConeTwistConstraint(bodyA, bodyB, link.frameA, link.frameB);
        ct->setLimit(cone->swingLimit1() * math::kDeg2Rad, cone->swingLimit2() * math::kDeg2Rad,
                     cone->twistLimit() * math::kDeg2Rad);
        c = ct;
    } else {
        c = new btFixedConstraint(bodyA, bodyB, link.frameA, link.frameB);
    }
    link.constraint.reset(c);
    c->enableFeedback(true);
    c->setJointFeedback(&link.feedback);
    if (std::isfinite(j.breakForce()))
        c->setBreakingImpulseThreshold(j.breakForce() * Time::fixedDeltaTime());
    dynamics_->addConstraint(c, !j.enableCollision());
    bodyA.activate(true);
    if (b) bodyB.activate(true);
}

void PhysicsWorld::applySprings() {
    for (auto& link : joints_) {
        auto* spring = dynamic_cast<SpringJoint*>(link->joint);
        if (!spring || !link->a || !link->framesKnown || spring->broken_) continue;
        btRigidBody* a = link->a->rigid();
        btRigidBody* b = link->b ? link->b->rigid() : nullptr;
        btVector3 pa = a->getWorldTransform() * link->frameA.getOrigin();
        btVector3 pb = b ? b->getWorldTransform() * link->frameB.getOrigin() : link->frameB.getOrigin();
        btVector3 d = pb - pa;
        float dist = d.length();
        float stretch = 0;
        if (dist > spring->maxDistance())
            stretch = dist - spring->maxDistance();
        else if (dist < spring->minDistance())
            stretch = dist - spring->minDistance();
        if (dist < 1e-6f || stretch == 0.f) {
            spring->currentForce_ = 0;
            continue;
        }
        btVector3 dir = d / dist;
        btVector3 va = a->getVelocityInLocalPoint(pa - a->getCenterOfMassPosition());
        btVector3 vb = b ? b->getVelocityInLocalPoint(pb - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        float force = spring->spring() * stretch + spring->damper() * (vb - va).dot(dir);
        spring->currentForce_ = std::abs(force);
        if (std::abs(force) > spring->breakForce()) {
            spring->broken_ = true;
            continue;
        }
        if (!a->isStaticOrKinematicObject()) {
            a->applyForce(dir * force, pa - a->getCenterOfMassPosition());
            a->activate();
        }
        if (b && !b->isStaticOrKinematicObject()) {
            b->applyForce(-dir * force, pb - b->getCenterOfMassPosition());
            b->activate();
        }
    }
}

void PhysicsWorld::checkJointBreaks(std::vector<Ref<Joint>>& broken) {
    for (auto& link : joints_) {
        Joint& j = *link->joint;
        if (link->constraint) {
            j.currentForce_ = link->feedback.m_appliedForceBodyA.length();
            if (!link->constraint->isEnabled()) j.broken_ = true;
        }
        if (j.broken_ && (link->constraint || link->a)) {
            dropConstraint(*link);
            broken.emplace_back(&j);
        }
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::syncFromTransforms() {
    flush();
    for (Proxy* p : proxies_) {
        if (!p->object) continue;
        if (p->kind == ProxyKind::Body && p->hasMove) {
            p->hasMove = false;
            btRigidBody* b = p->rigid();
            btTransform target = bt(p->movePosition, p->moveRotation);
            b->setWorldTransform(target);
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
}

void PhysicsWorld::refreshFilterCache() {
    for (Proxy* p : proxies_) {
        p->cachedLayer = p->layer();
        p->cachedDynamic = isDynamic(*p);
    }
}

void PhysicsWorld::step() {
    syncFromTransforms();
    refreshFilterCache();
    applySprings();
    // A body sent to absurd speeds is stopped before it can drag its neighbours along.
    for (Proxy* p : proxies_)
        if (p->kind == ProxyKind::Body && p->inWorld) {
            if (!isKinematic(*p) && !sane(*p->rigid())) freeze(*p);
            p->linearBefore = p->rigid()->getLinearVelocity();
            p->angularBefore = p->rigid()->getAngularVelocity();
        }
    const float dt = Time::fixedDeltaTime();
    dynamics_->stepSimulation(dt, 0, dt);
    ++steps_;
    simulatedTime_ += dt;
    writePoses();
    collectContacts();
    std::vector<Ref<Joint>> broken;
    checkJointBreaks(broken);
    deliverEvents();
    for (Ref<Joint>& ref : broken) {
        Joint* j = ref.get();
        if (!j) continue;
        GameObject& go = j->gameObject();
        const float force = j->breakForce();
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            if (c->isActiveAndEnabled() && !c->isBeingDestroyed()) c->onJointBreak(force);
        }
        engine::destroy(j);
    }
}

bool PhysicsWorld::sane(const btRigidBody& b) {
    const btTransform& t = b.getWorldTransform();
    if (!finite(t) || t.getOrigin().length2() > kRunawayDistance * kRunawayDistance) return false;
    const btVector3 &v = b.getLinearVelocity(), &w = b.getAngularVelocity();
    return std::isfinite(v.length2()) && std::isfinite(w.length2()) &&
           v.length2() < kRunawaySpeed * kRunawaySpeed && w.length2() < kRunawaySpeed * kRunawaySpeed;
}

void PhysicsWorld::freeze(Proxy& p) {
    log::warning(p.body->gameObject().name() +
                 ": Rigidbody reached a non-finite or runaway state; it is frozen at its last finite pose");
    btRigidBody* b = p.rigid();
    b->setWorldTransform(p.lastGood);
    b->setInterpolationWorldTransform(p.lastGood);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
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
            t = p->lastGood;
        } else {
            p->lastGood = t;
        }
        Vec3 pos = toVec(t.getOrigin());
        Quat rot = toQuat(t.getRotation());
        p->previousPosition = p->currentPosition;
        p->previousRotation = p->currentRotation;
        p->currentPosition = pos;
        p->currentRotation = rot;
        const bool sleeping = b->getActivationState() == ISLAND_SLEEPING;
        if (sleeping && chainSignature(*p->transform) == p->signature) continue;
        writePose(*p->transform, pos, rot);
    }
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
    const std::uint64_t sig = chainSignature(*parent);
    if (parent != poseParent_ || sig != poseParentSignature_) {
        poseParent_ = parent;
        poseParentSignature_ = sig;
        poseParentPosition_ = parent->position();
        poseParentRotation_ = parent->rotation();
        poseParentUnscaled_ = parent->lossyScale() == Vec3(1);
    }
    if (!poseParentUnscaled_) {
        t.setPositionAndRotation(position, rotation);
        return;
    }
    const Quat inv = glm::inverse(poseParentRotation_);
    t.setLocalPosition(inv * (position - poseParentPosition_));
    t.setLocalRotation(inv * rotation);
}

void PhysicsWorld::collectContacts() {
    entries_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        Proxy* p0 = proxyFor(m->getBody0());
        Proxy* p1 = proxyFor(m->getBody1());
        if (!p0 || !p1) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = p0->colliderAt(pt.m_index0);
            Collider* c1 = p1->colliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if ((c0->isTrigger() || c1->isTrigger()) && pt.getDistance() > kTriggerTouchDistance) continue;
            const bool aIs0 = c0->serial() < c1->serial();
            entries_.push_back({aIs0 ? c0->serial() : c1->serial(), aIs0 ? c1->serial() : c0->serial(),
                                aIs0 ? c0 : c1, aIs0 ? c1 : c0, aIs0, &pt, m});
        }
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const ContactEntry& x, const ContactEntry& y) {
        return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb;
    });
    contacts_.clear();
    points_.clear();
    impulses_.clear();
    current_.clear();
    for (std::size_t i = 0; i < entries_.size();) {
        std::size_t end = i;
        while (end < entries_.size() && entries_[end].sa == entries_[i].sa &&
               entries_[end].sb == entries_[i].sb)
            ++end;
        PairContact pc;
        pc.a = entries_[i].a;
        pc.b = entries_[i].b;
        pc.trigger = pc.a->isTrigger() || pc.b->isTrigger();
        pc.firstPoint = static_cast<int>(points_.size());
        pc.pointCount = static_cast<int>(end - i);
        for (std::size_t k = i; k < end; ++k) {
            const ContactEntry& e = entries_[k];
            const btManifoldPoint& pt = *e.point;
            ContactPoint cp;
            cp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0; seen from a it points from b to a.
            Vec3 n = toVec(pt.m_normalWorldOnB);
            cp.normal = e.aIs0 ? n : -n;
            cp.separation = pt.getDistance();
            cp.thisCollider = pc.a;
            cp.otherCollider = pc.b;
            points_.push_back(cp);
            impulses_.push_back(pt.getAppliedImpulse());
        }
        contacts_.push_back(pc);
        current_.push_back({entries_[i].sa, entries_[i].sb, pc.a, pc.b, pc.trigger});
        i = end;
    }
}

Vec3 PhysicsWorld::pointVelocity(Collider& c, Vec3 point) const {
    Proxy* p = c.link_.proxy;
    if (!p || p->kind != ProxyKind::Body || !p->object) return Vec3(0);
    // Velocities from before the solver separated the two.
    btRigidBody* b = p->rigid();
    return toVec(p->linearBefore + p->angularBefore.cross(bt(point) - b->getCenterOfMassPosition()));
}

void PhysicsWorld::fillCollision(Collision& out, Collider& own, Collider& other, const PairContact* pc,
                                 bool forA) {
    out.contacts.clear();
    out.relativeVelocity = Vec3(0);
    out.impulse = Vec3(0);
    out.thisCollider = &own;
    out.collider = &other;
    out.rigidbody = other.attachedRigidbody();
    out.gameObject = &other.gameObject();
    out.transform = &other.transform();
    if (!pc) return;
    for (int k = pc->firstPoint; k < pc->firstPoint + pc->pointCount; ++k) {
        ContactPoint cp = points_[std::size_t(k)];
        if (!forA) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        out.impulse += cp.normal * impulses_[std::size_t(k)];
        out.contacts.push_back(cp);
    }
    if (!out.contacts.empty()) {
        Vec3 p = out.contacts.front().point;
        out.relativeVelocity = pointVelocity(other, p) - pointVelocity(own, p);
    }
}

void PhysicsWorld::deliverToObject(GameObject& receiver, Collider& other, EventKind kind,
                                   const Collision* col) {
    const auto& comps = receiver.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled() || c->isBeingDestroyed()) continue;
        switch (kind) {
        case EventKind::Enter:
            c->onCollisionEnter(*col);
            break;
        case EventKind::Stay:
            c->onCollisionStay(*col);
            break;
        case EventKind::Exit:
            c->onCollisionExit(*col);
            break;
        case EventKind::TriggerEnter:
            c->onTriggerEnter(other);
            break;
        case EventKind::TriggerExit:
            c->onTriggerExit(other);
            break;
        }
    }
}

void PhysicsWorld::deliver(Collider& a, Collider& b, EventKind kind, const PairContact* pc) {
    if (g_stale) return;
    Ref<Collider> refA(&a), refB(&b);
    auto side = [&](Collider& own, Collider& other, bool forA) {
        const bool triggerEvent = kind == EventKind::TriggerEnter || kind == EventKind::TriggerExit;
        Collision col;
        if (!triggerEvent) fillCollision(col, own, other, pc, forA);
        GameObject& first = own.gameObject();
        Rigidbody* rb = own.attachedRigidbody();
        GameObject* second = rb && &rb->gameObject() != &first ? &rb->gameObject() : nullptr;
        deliverToObject(first, other, kind, &col);
        if (second && refA && refB) deliverToObject(*second, other, kind, &col);
    };
    side(a, b, true);
    if (refA && refB) side(b, a, false);
}

void PhysicsWorld::deliverEvents() {
    struct Pending {
        EventKind kind;
        Ref<Collider> a, b;
        int contact; // index into contacts_, or -1
    };
    std::vector<Pending> enters, stays, exits;
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            const TrackedPair& p = previous_[i++];
            exits.push_back({p.trigger ? EventKind::TriggerExit : EventKind::Exit, p.a, p.b, -1});
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            const TrackedPair& c = current_[j];
            enters.push_back({c.trigger ? EventKind::TriggerEnter : EventKind::Enter, c.a, c.b, int(j)});
            ++j;
        } else {
            const TrackedPair& c = current_[j];
            if (!c.trigger) stays.push_back({EventKind::Stay, c.a, c.b, int(j)});
            ++i;
            ++j;
        }
    }
    previous_ = current_;
    // contacts_ may be rebuilt by a nested step; keep this step's copies.
    std::vector<PairContact> contacts = contacts_;
    auto run = [&](std::vector<Pending>& list) {
        for (Pending& e : list) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;
            const bool exit = e.kind == EventKind::Exit || e.kind == EventKind::TriggerExit;
            // A collider switched off by an earlier callback has had its exit already.
            if (!exit && (!a->link_.registered || !b->link_.registered)) continue;
            deliver(*a, *b, e.kind, e.contact >= 0 ? &contacts[std::size_t(e.contact)] : nullptr);
        }
    };
    run(enters);
    run(stays);
    run(exits);
}

void PhysicsWorld::endPairsOf(const Collider& c) {
    std::vector<TrackedPair> ended;
    std::erase_if(previous_, [&](const TrackedPair& p) {
        if (p.a != &c && p.b != &c) return false;
        ended.push_back(p);
        return true;
    });
    for (const TrackedPair& p : ended)
        deliver(*p.a, *p.b, p.trigger ? EventKind::TriggerExit : EventKind::Exit, nullptr);
}

float PhysicsWorld::interpolationFactor() const {
    const float dt = Time::fixedDeltaTime();
    if (dt <= 0) return 1.f;
    return std::clamp(static_cast<float>((Time::time() - simulatedTime_) / dt), 0.f, 1.f);
}

// ---------------------------------------------------------------- filtering

bool PhysicsWorld::broadphaseAllowed(const Proxy& a, const Proxy& b) {
    if (!a.hasShape || !b.hasShape) return false;
    const bool aMoves = a.kind == ProxyKind::Body || (a.kind == ProxyKind::Trigger && a.body);
    const bool bMoves = b.kind == ProxyKind::Body || (b.kind == ProxyKind::Trigger && b.body);
    if (!aMoves && !bMoves) return false;
    if (a.body && a.body == b.body) return false; // a body's own triggers
    return true;
}

bool PhysicsWorld::pairAllowed(const Proxy& a, const Proxy& b) const {
    const bool aTrigger = a.kind == ProxyKind::Trigger, bTrigger = b.kind == ProxyKind::Trigger;
    if (!aTrigger && !bTrigger && !a.cachedDynamic && !b.cachedDynamic) return false;
    return layersCollide(a.cachedLayer, b.cachedLayer);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (collide) {
        layerMask_[a] |= 1u << b;
        layerMask_[b] |= 1u << a;
    } else {
        layerMask_[a] &= ~(1u << b);
        layerMask_[b] &= ~(1u << a);
    }
    for (Proxy* p : proxies_)
        if (p->object) p->object->activate();
}

void PhysicsWorld::setIgnore(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const IgnoreKey key(a.serial(), b.serial());
    if (ignore) {
        if (!ignoredPairs_.insert(key).second) return;
        ignorePartners_[a.serial()].push_back(b.serial());
        ignorePartners_[b.serial()].push_back(a.serial());
    } else {
        if (ignoredPairs_.erase(key) == 0) return;
        std::erase(ignorePartners_[a.serial()], b.serial());
        std::erase(ignorePartners_[b.serial()], a.serial());
    }
    Proxy* pa = a.link_.proxy;
    Proxy* pb = b.link_.proxy;
    if (!pa || !pb || pa == pb || !pa->inWorld || !pb->inWorld) return; // paired up when they enter
    btBroadphaseProxy* ha = pa->object->getBroadphaseHandle();
    btBroadphaseProxy* hb = pb->object->getBroadphaseHandle();
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    if (ignore) {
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
    return ignoredPairs_.count(IgnoreKey(a.serial(), b.serial())) > 0;
}

bool PhysicsWorld::proxiesIgnored(const Proxy& a, const Proxy& b) const {
    if (ignoredPairs_.empty()) return false;
    for (const Collider* ca : a.colliders)
        for (const Collider* cb : b.colliders)
            if (ignored(*ca, *cb)) return true;
    return false;
}

void PhysicsWorld::forgetIgnores(const Collider& c) {
    auto it = ignorePartners_.find(c.serial());
    if (it == ignorePartners_.end()) return;
    for (unsigned long long other : it->second) {
        ignoredPairs_.erase(IgnoreKey(c.serial(), other));
        if (auto o = ignorePartners_.find(other); o != ignorePartners_.end())
            std::erase(o->second, c.serial());
    }
    ignorePartners_.erase(it);
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    dynamics_->setGravity(bt(g));
    for (Proxy* p : proxies_)
        if (p->kind == ProxyKind::Body && p->object) {
            p->rigid()->setGravity(p->body->useGravity() ? bt(g) : btVector3(0, 0, 0));
            p->object->activate();
        }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance, int mask, bool triggers,
                           RaycastHit* closest, std::vector<RaycastHit>* all) {
    struct Callback : btCollisionWorld::RayResultCallback {
        int mask = 0;
        bool triggers = false;
        Vec3 from{0}, dir{0};
        float length = 0;
        RaycastHit best;
        std::vector<RaycastHit>* all = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxyQueryable(proxy, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = hitCollider(r.m_collisionObject, r.m_localShapeInfo);
            if (!acceptCollider(c, mask, triggers)) return m_closestHitFraction;
            if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            hit.distance = r.m_hitFraction * length;
            hit.point = from + dir * hit.distance;
            hit.normal = math::normalizedOrZero(toVec(n));
            m_collisionObject = r.m_collisionObject;
            if (all) {
                all->push_back(hit);
                return m_closestHitFraction;
            }
            best = hit;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };
    syncFromTransforms();
    Vec3 d = math::normalizedOrZero(dir);
    if (d == Vec3(0) || !math::isFinite(origin) || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, 1e6f);
    Callback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.from = origin;
    cb.dir = d;
    cb.length = length;
    std::vector<RaycastHit> found;
    if (all) cb.all = &found;
    dynamics_->rayTest(bt(origin), bt(origin + d * length), cb);
    if (all) {
        std::stable_sort(found.begin(), found.end(), [](const RaycastHit& x, const RaycastHit& y) {
            return x.distance != y.distance ? x.distance < y.distance
                                            : x.collider->serial() < y.collider->serial();
        });
        std::unordered_set<Collider*> seen;
        for (const RaycastHit& h : found)
            if (seen.insert(h.collider).second) all->push_back(h);
        return !all->empty();
    }
    if (!cb.hasHit()) return false;
    if (closest) *closest = cb.best;
    return true;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, int mask, bool triggers,
                              RaycastHit& hit) {
    struct Callback : btCollisionWorld::ConvexResultCallback {
        int mask = 0;
        bool triggers = false;
        float length = 0;
        const std::vector<Collider*>* excluded = nullptr;
        RaycastHit best;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxyQueryable(proxy, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            Collider* c = hitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
            if (!acceptCollider(c, mask, triggers)) return m_closestHitFraction;
            if (std::find(excluded->begin(), excluded->end(), c) != excluded->end())
                return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            best.collider = c;
            best.rigidbody = c->attachedRigidbody();
            best.distance = r.m_hitFraction * length;
            best.point = toVec(r.m_hitPointLocal);
            best.normal = math::normalizedOrZero(toVec(n));
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };
    Vec3 d = math::normalizedOrZero(dir);
    if (d == Vec3(0) || !math::isFinite(origin) || !(maxDistance > 0) || !(radius > 0)) return false;
    float length = std::min(maxDistance, 1e6f);
    std::vector<Collider*> excluded = overlapSphere(origin, radius, mask, triggers);
    btSphereShape sphere(radius);
    Callback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.length = length;
    cb.excluded = &excluded;
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + d * length));
    dynamics_->convexSweepTest(&sphere, from, to, cb);
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, int mask, bool triggers) {
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* query = nullptr;
        int mask = 0;
        bool triggers = false;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxyQueryable(proxy, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
            Proxy* p = proxyFor(other->getCollisionObject());
            if (!p || cp.getDistance() > 0) return 0;
            Collider* c = p->colliderAt(other->m_index);
            if (acceptCollider(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return 0;
        }
    };
    syncFromTransforms();
    if (!math::isFinite(centre) || !(radius > 0)) return {};
    btSphereShape sphere(radius);
    btCollisionObject object;
    object.setCollisionShape(&sphere);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
    Callback cb;
    cb.query = &object;
    cb.mask = mask;
    cb.triggers = triggers;
    dynamics_->contactTest(&object, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
    return cb.found;
}

} // namespace engine::physics_detail

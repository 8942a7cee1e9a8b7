#include "platform/physics/SweptDynamicsWorld.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// The first fixed surface the swept sphere runs into, among those the body collides with.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsWorld& physics, const btRigidBody& body, const Proxy& proxy,
                  const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(physics), me(body), mine(proxy) {}
    const PhysicsWorld& world;
    const btRigidBody& me;
    const Proxy& mine;

    // Replaces the base class's group and mask test, so triggers, moving bodies and ignored pairs
    // never cut a step.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &me || !other->hasContactResponse() || !other->isStaticOrKinematicObject()) return false;
        const Proxy* theirs = proxyFor(other);
        return theirs && theirs->kind != ProxyKind::Trigger &&
               PhysicsWorld::broadphaseAllowed(mine, *theirs) && world.pairAllowed(mine, *theirs) &&
               !world.proxiesIgnored(mine, *theirs);
    }
    // A floor with normal (0,1,0) met while moving (0,-1,0) gives a dot product of -1 and counts;
    // motion along it gives 0 and does not. Returning 1 without calling the base leaves the
    // closest hit as it was.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // Only a surface the step runs into: not one it leaves or slides along.
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// A sweep only reports surfaces it comes within a millimetre of, inside their boxes: a fixed
// object whose box stays this far from the swept path cannot be hit.
constexpr btScalar kNear = 0.1f;

btVector3 splat(btScalar v) {
    return btVector3(v, v, v);
}

} // namespace

void SweptDynamicsWorld::notePlaceOf(btRigidBody* body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    body->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void SweptDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    notePlaceOf(body);
}

void SweptDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    notePlaceOf(body);
}

void SweptDynamicsWorld::removeRigidBody(btRigidBody* body) {
    const int at = body->getUserIndex3();
    if (at < 0 || at >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[at] != body) {
        btDiscreteDynamicsWorld::removeRigidBody(body); // not placed by us: Bullet's own search
        return;
    }
    m_nonStaticRigidBodies.removeAtIndex(at);
    if (at < m_nonStaticRigidBodies.size()) m_nonStaticRigidBodies[at]->setUserIndex3(at);
    body->setUserIndex3(-1);
    btCollisionWorld::removeCollisionObject(body);
}

void SweptDynamicsWorld::addConstraint(btTypedConstraint* constraint,
                                       bool disableCollisionsBetweenLinkedBodies) {
    btDiscreteDynamicsWorld::addConstraint(constraint, disableCollisionsBetweenLinkedBodies);
    constraint->setUserConstraintId(m_constraints.size() - 1);
}

void SweptDynamicsWorld::removeConstraint(btTypedConstraint* constraint) {
    const int at = constraint->getUserConstraintId();
    if (at < 0 || at >= m_constraints.size() || m_constraints[at] != constraint) {
        btDiscreteDynamicsWorld::removeConstraint(constraint);
        return;
    }
    m_constraints.removeAtIndex(at);
    if (at < m_constraints.size()) m_constraints[at]->setUserConstraintId(at);
    constraint->setUserConstraintId(-1);
    constraint->getRigidBodyA().removeConstraintRef(constraint);
    constraint->getRigidBodyB().removeConstraintRef(constraint);
}

void SweptDynamicsWorld::collectFixed() {
    fixed_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* o = m_collisionObjects[i];
        if (o->isStaticOrKinematicObject() && o->hasContactResponse() && o->getBroadphaseHandle())
            fixed_.push_back(o);
    }
}

bool SweptDynamicsWorld::fixedNear(const btRigidBody& body, const btVector3& lo, const btVector3& hi) const {
    const Proxy& mine = *proxyFor(&body);
    for (const btCollisionObject* o : fixed_) {
        const btBroadphaseProxy* h = o->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(lo, hi, h->m_aabbMin, h->m_aabbMax)) continue;
        SweepCallback probe(owner_, body, mine, lo, hi);
        if (probe.needsCollision(const_cast<btBroadphaseProxy*>(h))) return true;
    }
    return false;
}

void SweptDynamicsWorld::integrateTransforms(btScalar timeStep) {
    shortened_.clear();
    collectFixed();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const Proxy* p = proxyFor(body);
        if (!p || p->sweepPoints.empty() || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        const btScalar threshold = 2 * p->sweepRadius;
        // No point can move further than the body's origin does plus its turn at the farthest
        // point: a body that slow sweeps nothing (with a margin for rounding), and most are.
        const btScalar reach =
            (body->getLinearVelocity().length() + body->getAngularVelocity().length() * p->sweepReach) *
                timeStep * 1.001f +
            1e-4f;
        if (reach < threshold) continue;
        // Every sweep point lies inside the body's box and moves less than `reach`: with nothing
        // fixed near that, the body sweeps nothing.
        const btBroadphaseProxy* own = body->getBroadphaseHandle();
        const btVector3 slack = splat(reach + p->sweepRadius + kNear);
        if (!own || !fixedNear(*body, own->m_aabbMin - slack, own->m_aabbMax + slack)) continue;
        btTransform predicted;
        body->predictIntegratedTransform(timeStep, predicted);
        const btTransform& now = body->getWorldTransform();
        btScalar fraction = 1;
        btSphereShape sphere(p->sweepRadius);
        for (const btVector3& point : p->sweepPoints) {
            const btVector3 from = now * point, to = predicted * point;
            if ((to - from).length2() <= threshold * threshold) continue;
            btVector3 lo = from, hi = from;
            lo.setMin(to);
            hi.setMax(to);
            if (!fixedNear(*body, lo - splat(p->sweepRadius + kNear), hi + splat(p->sweepRadius + kNear)))
                continue;
            SweepCallback hit(owner_, *body, *p, from, to);
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
            convexSweepTest(&sphere, a, b, hit, getDispatchInfo().m_allowedCcdPenetration);
            if (hit.hasHit()) fraction = std::min(fraction, hit.m_closestHitFraction);
        }
        if (fraction >= 1) continue;
        // The step is cut at the contact: Bullet integrates the shortened velocities below, and
        // the body keeps its real ones for the contact to answer.
        shortened_.push_back({body, body->getLinearVelocity(), body->getAngularVelocity()});
        body->setLinearVelocity(body->getLinearVelocity() * fraction);
        body->setAngularVelocity(body->getAngularVelocity() * fraction);
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (const Shortened& s : shortened_) {
        s.body->setLinearVelocity(s.linear);
        s.body->setAngularVelocity(s.angular);
    }
}

} // namespace engine::physics_detail

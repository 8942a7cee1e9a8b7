/*
 * Keeps the settings of a distance spring and measures how far apart its anchors are. A setter
 * leaves the old value in place when the new one is refused. The distance comes from the rigid
 * bodies once the physics world has a usable link for this joint, and from the objects' transforms
 * otherwise.
 */
#include "platform/physics/SpringJoint.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace engine {

using physics_detail::PhysicsWorld;

namespace {
bool validOrWarn(const GameObject& go, const char* what, float v) {
    // NaN already fails the first test; positive infinity passes it and needs the second.
    if (v >= 0 && std::isfinite(v)) return true;
    log::warning(go.name() + ": spring joint " + what + " must be a finite value of 0 or more; ignored");
    return false;
}
} // namespace

void SpringJoint::setSpring(float spring) {
    if (validOrWarn(gameObject(), "spring", spring)) spring_ = spring;
}
void SpringJoint::setDamper(float damper) {
    if (validOrWarn(gameObject(), "damper", damper)) damper_ = damper;
}
void SpringJoint::setMinDistance(float distance) {
    if (validOrWarn(gameObject(), "minDistance", distance)) minDistance_ = distance;
}
void SpringJoint::setMaxDistance(float distance) {
    if (validOrWarn(gameObject(), "maxDistance", distance)) maxDistance_ = distance;
}

float SpringJoint::currentDistance() const {
    PhysicsWorld* w = PhysicsWorld::existing();
    physics_detail::JointLink* link = w ? w->linkOf(*this) : nullptr;
    if (link && link->a && link->framesKnown) {
        btVector3 pa = link->a->rigid()->getWorldTransform() * link->frameA.getOrigin();
        // With no second body, frameB's origin is used as a world point without transforming it.
        btVector3 pb = link->b ? link->b->rigid()->getWorldTransform() * link->frameB.getOrigin()
                               : link->frameB.getOrigin();
        return (pb - pa).length();
    }
    // The anchors are local to their objects, but connectedAnchor is already in world space when
    // no body is connected.
    Vec3 a = transform().transformPoint(anchor());
    Vec3 b =
        connectedBody() ? connectedBody()->transform().transformPoint(connectedAnchor()) : connectedAnchor();
    return glm::length(b - a);
}

btTypedConstraint* SpringJoint::createConstraint(btRigidBody&, btRigidBody&, const btTransform&,
                                                 const btTransform&) const {
    return nullptr;
}

} // namespace engine

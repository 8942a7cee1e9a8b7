#include "platform/physics/Joint.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace engine {

using physics_detail::PhysicsWorld;

Joint::Joint() = default;

Joint::Joint(const Joint& other)
    : Component(other), connectedBody_(other.connectedBody_), connectedSet_(other.connectedSet_), anchor_(other.anchor_),
      connectedAnchor_(other.connectedAnchor_), autoConfigure_(other.autoConfigure_), breakForce_(other.breakForce_),
      enableCollision_(other.enableCollision_) {}

Joint::~Joint() {
    if (link_.registered)
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeJoint(*this);
}

void Joint::onEnable() { PhysicsWorld::instance().addJoint(*this); }

void Joint::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeJoint(*this);
}

void Joint::settingsChanged(bool reframe) {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->jointChanged(*this, reframe);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    connectedSet_ = body != nullptr;
    settingsChanged(true);
}

void Joint::setAnchor(Vec3 localAnchor) {
    if (!math::isFinite(localAnchor)) {
        log::warning(gameObject().name() + ": joint anchor is not finite; ignored");
        return;
    }
    anchor_ = localAnchor;
    settingsChanged(true);
}

void Joint::setConnectedAnchor(Vec3 anchor) {
    if (!math::isFinite(anchor)) {
        log::warning(gameObject().name() + ": joint connected anchor is not finite; ignored");
        return;
    }
    connectedAnchor_ = anchor;
    autoConfigure_ = false;
    settingsChanged(true);
}

void Joint::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    settingsChanged(true);
}

void Joint::setBreakForce(float force) {
    if (std::isnan(force) || force < 0) {
        log::warning(gameObject().name() + ": joint break force must not be negative or NaN; ignored");
        return;
    }
    breakForce_ = force;
    settingsChanged(false);
}

void Joint::setEnableCollision(bool on) {
    enableCollision_ = on;
    settingsChanged(false);
}

} // namespace engine

/*
 * Keeps the settings shared by all joints, registers the joint with the physics world and
 * re-targets cloned joints. Setters store the value and call settingsChanged(), with reframe true
 * for whatever moves the anchors or changes the connected body, and false for break force and
 * collision. Derived joints build their frame rotation with jointBasis(), defined at the end.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <vector>

namespace engine {

using physics_detail::PhysicsWorld;

Joint::Joint() = default;

// The broken flag, last force and world link are not copied, so the copy starts unbroken and
// unregistered.
Joint::Joint(const Joint& other)
    : Component(other), connectedBody_(other.connectedBody_), connectedSet_(other.connectedSet_),
      anchor_(other.anchor_), connectedAnchor_(other.connectedAnchor_), autoConfigure_(other.autoConfigure_),
      breakForce_(other.breakForce_), enableCollision_(other.enableCollision_) {}

Joint::~Joint() {
    if (link_.registered)
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeJoint(*this);
}

void Joint::onEnable() {
    PhysicsWorld::instance().addJoint(*this);
}

void Joint::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeJoint(*this);
}

// If the original sits one level below the common ancestor and its body is that ancestor's child
// 1, levels is 1 and down is {1}; the copy goes up one parent, then to child 1. This needs the
// copied hierarchy to keep its child order.
void Joint::onCloned(const Component& original) {
    const auto* from = dynamic_cast<const Joint*>(&original);
    Rigidbody* target = from ? from->connectedBody() : nullptr;
    if (!target) return;
    // The way from the original joint to its body: up to their common ancestor, then down by
    // child index. The same way from the copy leads to the copied body.
    const Transform* up = &from->transform();
    int levels = 0;
    while (up && !target->transform().isChildOf(*up)) {
        up = up->parent();
        ++levels;
    }
    // With no common ancestor there is no path to follow, so the joint keeps the body copied from
    // the original.
    if (!up) return;
    std::vector<int> down;
    for (const Transform* t = &target->transform(); t != up; t = t->parent())
        down.push_back(t->siblingIndex());
    const Transform* mine = &transform();
    for (int i = 0; i < levels && mine; ++i)
        mine = mine->parent();
    // The indices were gathered from the body upwards, so they are replayed in reverse.
    for (auto it = down.rbegin(); it != down.rend() && mine; ++it)
        mine = mine->child(*it);
    if (Rigidbody* copy = mine ? mine->gameObject().getComponent<Rigidbody>() : nullptr) {
        connectedBody_ = copy;
        settingsChanged(true);
    }
}

void Joint::settingsChanged(bool reframe) {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->jointChanged(*this, reframe);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Remembers that a body was given, which a null connectedBody_ alone cannot tell from a joint
    // to the world.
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
    // An explicit anchor turns automatic placement off, which would otherwise compete with it.
    autoConfigure_ = false;
    settingsChanged(true);
}

void Joint::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    settingsChanged(true);
}

void Joint::setBreakForce(float force) {
    // Infinity passes this test on purpose, as it means unbreakable.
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

void Joint::frameBasis(btMatrix3x3&) const {}

namespace physics_detail {

btMatrix3x3 jointBasis(Vec3 primary, Vec3 secondaryHint, int primaryColumn) {
    Vec3 p = math::normalizedOrZero(primary);
    if (glm::length(p) < 0.5f) p = primaryColumn == 2 ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    // Removing the part of the hint along p leaves a vector perpendicular to it, or nearly zero
    // when the two are parallel.
    Vec3 s = secondaryHint - p * glm::dot(secondaryHint, p);
    if (glm::length(s) < 1e-4f) {
        // Y serves unless p is close to it, so the fallback is never parallel: p (1, 0, 0) gives s
        // (0, 1, 0).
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
    // btMatrix3x3 takes its values row by row, so this order makes x, y and z the columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

} // namespace physics_detail

} // namespace engine

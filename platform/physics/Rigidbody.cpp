/*
 * Keeps a body's settings and passes calls on to its Bullet body while one exists. The component
 * registers with the physics world on enabling and leaves it on disabling or destruction; in
 * between, most methods ask live() for the simulated body. Without one, velocities wait in pending
 * fields, poses go straight to the transform and forces are dropped. Setters check their input,
 * store it and notify the world, while velocity and force calls act on the Bullet body at once and
 * wake it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <sstream>

namespace engine {

using physics_detail::bt;
using physics_detail::PhysicsWorld;
using physics_detail::Proxy;
using physics_detail::toQuat;
using physics_detail::toVec;

Rigidbody::Rigidbody() = default;

// Copies settings only. The link, pending velocities and error flag keep their defaults, so a
// clone starts unregistered, at rest and not frozen.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other), mass_(other.mass_), drag_(other.drag_), angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_), useGravity_(other.useGravity_), interpolate_(other.interpolate_),
      constraints_(other.constraints_), detection_(other.detection_) {}

// existing() may return null, so a body destroyed after the world, or without one, has nothing to
// unregister from.
Rigidbody::~Rigidbody() {
    if (link_.registered)
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::instance().addBody(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeBody(*this);
}

// Goes through proxyOf instead of reading link_.proxy, so that a body still waiting to be built is
// available to the caller. Null tells callers to fall back on the pending fields or the transform.
Proxy* Rigidbody::live() const {
    if (!link_.registered) return nullptr;
    PhysicsWorld* w = PhysicsWorld::existing();
    return w ? w->proxyOf(*this) : nullptr;
}

namespace {
// Without a world there is nobody to notify; the new value simply stays in its field.
void changed(Rigidbody& rb) {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->bodySettingsChanged(rb);
}
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

bool Rigidbody::finiteOrWarn(const char* what, Vec3 v) const {
    if (math::isFinite(v)) return true;
    log::warning(gameObject().name() + ": Rigidbody ignored a non-finite " + what);
    return false;
}

bool Rigidbody::finiteOrWarn(const char* what, Quat q) const {
    // A quaternion of almost zero length has no direction, and the normalising done by the callers
    // would divide by nearly zero.
    if (math::isFinite(q) && glm::length(q) > 1e-6f) return true;
    log::warning(gameObject().name() + ": Rigidbody ignored an invalid " + what);
    return false;
}

void Rigidbody::setMass(float mass) {
    // The negated comparison also catches NaN, and isfinite catches infinity. A mass of -2 is
    // stored as 0.001.
    if (!(mass > 0) || !std::isfinite(mass)) {
        log::warning(gameObject().name() + ": Rigidbody mass " + number(mass) +
                     " is not positive; using 0.001");
        mass = 0.001f;
    }
    mass_ = mass;
    changed(*this);
}

void Rigidbody::setDrag(float drag) {
    // Unlike mass, zero is valid here; negative, NaN and infinite values become 0.
    if (!(drag >= 0) || !std::isfinite(drag)) {
        log::warning(gameObject().name() + ": Rigidbody drag " + number(drag) + " is not valid; using 0");
        drag = 0;
    }
    drag_ = drag;
    changed(*this);
}

void Rigidbody::setAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        log::warning(gameObject().name() + ": Rigidbody angular drag " + number(drag) +
                     " is not valid; using 0");
        drag = 0;
    }
    angularDrag_ = drag;
    changed(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // An unchanged value returns early, so the world is not told to update the body for nothing.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    changed(*this);
}

void Rigidbody::setUseGravity(bool gravity) {
    if (gravity == useGravity_) return;
    useGravity_ = gravity;
    changed(*this);
}

void Rigidbody::setConstraints(unsigned constraints) {
    // Drops bits outside the six axis flags: 71 & 63 leaves 7, which freezes the three position
    // axes.
    constraints_ = constraints & kFreezeAll;
    changed(*this);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == detection_) return;
    detection_ = mode;
    changed(*this);
}

Vec3 Rigidbody::velocity() const {
    if (Proxy* p = live()) return toVec(p->rigid()->getLinearVelocity());
    return pendingVelocity_;
}

// A simulated kinematic body ignores the call, since its motion comes from its pose. Without a
// simulated body the value is kept in pendingVelocity_, which velocity() then returns.
void Rigidbody::setVelocity(Vec3 v) {
    if (!finiteOrWarn("velocity", v)) return;
    if (Proxy* p = live()) {
        if (isKinematic_) return;
        p->rigid()->setLinearVelocity(bt(v));
        // A sleeping body is not integrated, so it would hold the new velocity without moving.
        p->rigid()->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (Proxy* p = live()) return toVec(p->rigid()->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 v) {
    if (!finiteOrWarn("angular velocity", v)) return;
    if (Proxy* p = live()) {
        if (isKinematic_) return;
        p->rigid()->setAngularVelocity(bt(v));
        p->rigid()->activate(true);
    } else {
        pendingAngularVelocity_ = v;
    }
}

Vec3 Rigidbody::getPointVelocity(Vec3 worldPoint) const {
    if (Proxy* p = live()) {
        btRigidBody* b = p->rigid();
        // Bullet expects the point as an offset from the centre of mass, with world axes.
        return toVec(b->getVelocityInLocalPoint(bt(worldPoint) - b->getCenterOfMassPosition()));
    }
    // The same rule by hand, v + ω × r: with no linear velocity, ω = (0,2,0) and r = (3,0,0) give
    // (0,0,-6).
    return pendingVelocity_ + glm::cross(pendingAngularVelocity_, worldPoint - transform().position());
}

Vec3 Rigidbody::position() const {
    if (Proxy* p = live()) return toVec(p->rigid()->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (Proxy* p = live()) return toQuat(p->rigid()->getWorldTransform().getRotation());
    return transform().rotation();
}

// The current rotation is passed along because teleport sets the whole pose.
void Rigidbody::setPosition(Vec3 position) {
    if (!finiteOrWarn("position", position)) return;
    if (Proxy* p = live())
        PhysicsWorld::existing()->teleport(*p, position, rotation());
    else
        transform().setPosition(position);
}

void Rigidbody::setRotation(Quat rotation) {
    if (!finiteOrWarn("rotation", rotation)) return;
    rotation = glm::normalize(rotation);
    if (Proxy* p = live())
        PhysicsWorld::existing()->teleport(*p, position(), rotation);
    else
        transform().setRotation(rotation);
}

// Records a target for the next step instead of changing the pose now, so position() still returns
// the old value afterwards. Without a simulated body the transform is set directly.
void Rigidbody::movePosition(Vec3 position) {
    if (!finiteOrWarn("position", position)) return;
    Proxy* p = live();
    if (!p) {
        transform().setPosition(position);
        return;
    }
    // A move carries a full pose. The first request fills in the half it does not set with the
    // current rotation; if a move is already pending, its rotation target is kept, so movePosition
    // and moveRotation combine in either order.
    if (!p->hasMove) p->moveRotation = rotation();
    p->hasMove = true;
    PhysicsWorld::existing()->moveRequested();
    p->movePosition = position;
}

void Rigidbody::moveRotation(Quat rotation) {
    if (!finiteOrWarn("rotation", rotation)) return;
    rotation = glm::normalize(rotation);
    Proxy* p = live();
    if (!p) {
        transform().setRotation(rotation);
        return;
    }
    // Mirrors movePosition: the current position is filled in unless a pending move has already
    // set one.
    if (!p->hasMove) p->movePosition = position();
    p->hasMove = true;
    PhysicsWorld::existing()->moveRequested();
    p->moveRotation = rotation;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (Proxy* p = live()) return toVec(p->rigid()->getCenterOfMassPosition());
    return transform().position();
}

// Forces are not stored for later: without a simulated body, or on a kinematic or frozen one, the
// call has no effect.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!finiteOrWarn("force", force)) return;
    Proxy* p = live();
    if (!p || isKinematic_ || frozenByError_) return;
    btRigidBody* b = p->rigid();
    const btVector3 f = bt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Multiplying by the mass cancels Bullet's division by it. With mass 4, an acceleration of
        // 3 becomes a force of 12, which again accelerates the body by 3.
        b->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Setting the velocity directly bypasses the linear factor that Bullet applies to
        // impulses, so it is multiplied in here; an axis with factor 0 keeps its velocity.
        b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
        break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    if (!finiteOrWarn("force", localForce)) return;
    // Uses the simulated rotation, then leaves the remaining checks and the mode to addForce.
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!finiteOrWarn("force", force) || !finiteOrWarn("force position", worldPoint)) return;
    Proxy* p = live();
    if (!p || isKinematic_ || frozenByError_) return;
    btRigidBody* b = p->rigid();
    // The lever arm from the centre of mass; a zero arm gives a push without any turning.
    const btVector3 rel = bt(worldPoint) - b->getCenterOfMassPosition();
    const btVector3 f = bt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b->applyForce(f * mass_, rel);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // The mass factor makes the linear velocity change by exactly f on free axes; the turning
        // still depends on the inertia.
        b->applyImpulse(f * mass_, rel);
        break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!finiteOrWarn("torque", torque)) return;
    Proxy* p = live();
    if (!p || isKinematic_ || frozenByError_) return;
    btRigidBody* b = p->rigid();
    const btVector3 t = bt(torque);
    // The world inertia tensor, for modes that ignore mass.
    auto timesInertia = [b](const btVector3& v) {
        // Bullet stores the inverse inertia as a diagonal in body axes, so the vector is turned
        // into those axes, divided by each entry and turned back.
        const btMatrix3x3& basis = b->getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * v;
        btVector3 inv = b->getInvInertiaDiagLocal();
        // A zero inverse means the axis cannot turn, so the result is 0 instead of a division by
        // zero. Example: local (6,5,8) with inverse (2,0,4) gives (3,0,2).
        for (int i = 0; i < 3; ++i)
            local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
        return basis * local;
    };
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Bullet multiplies the torque by the inverse inertia again, which leaves t as the angular
        // acceleration.
        b->applyTorque(timesInertia(t));
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // As with linear velocity, a direct set bypasses the angular factor, so it is applied by
        // hand.
        b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
        break;
    }
    b->activate(true);
}

// Computes one push at the centre of mass and hands it to addForce, so it adds no spin, and the
// rules there on missing, kinematic and frozen bodies apply.
void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !finiteOrWarn("explosion centre", centre)) {
        log::warning(gameObject().name() + ": Rigidbody ignored an explosion with non-finite values");
        return;
    }
    if (radius < 0) {
        log::warning(gameObject().name() + ": explosion radius " + number(radius) + " is negative; ignored");
        return;
    }
    Vec3 body = worldCenterOfMass();
    float distance = glm::length(body - centre);
    if (radius > 0 && distance > radius) return;
    // With force 500, radius 10 and distance 4 the factor is 0.6 and the push 300. At the edge it
    // reaches 0.
    float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
    // The modifier changes the direction only; the distance above is measured from the real
    // centre. With the centre at the origin, the body at (3,0,0) and a modifier of 4, the
    // direction is (0.6, 0.8, 0).
    Vec3 dir = math::normalizedOrZero(body - (centre - Vec3(0, upwardsModifier, 0)));
    // A body exactly at the lowered centre has no direction away from it, so it is pushed straight
    // up.
    if (dir == Vec3(0)) dir = math::kUp;
    addForce(dir * (force * falloff), mode);
}

void Rigidbody::sleep() {
    Proxy* p = live();
    if (!p || isKinematic_) return;
    btRigidBody* b = p->rigid();
    // The velocities are cleared first, so the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant also replaces states that Bullet's ordinary setter leaves alone, such as
    // disabled deactivation.
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (Proxy* p = live(); p && !isKinematic_) p->rigid()->activate(true);
}

bool Rigidbody::isSleeping() const {
    Proxy* p = live();
    return p && p->rigid()->getActivationState() == ISLAND_SLEEPING;
}

// Reads link_.proxy directly instead of calling live(), so asking for a render pose does not cause
// a pending body to be built. Without interpolation, without a proxy or on a kinematic body the
// transform's position is returned.
Vec3 Rigidbody::interpolatedPosition() const {
    Proxy* p = link_.registered ? link_.proxy : nullptr;
    if (!interpolate_ || !p || isKinematic_) return transform().position();
    float t = PhysicsWorld::existing()->interpolationFactor();
    // Blends the two stored poses: from 2 to 4 with a factor of 0.25 gives 2.5.
    return glm::mix(p->previousPosition, p->currentPosition, t);
}

// Follows the same fallbacks as the position, but blends along the arc between the two rotations,
// which a component-wise mix would not do.
Quat Rigidbody::interpolatedRotation() const {
    Proxy* p = link_.registered ? link_.proxy : nullptr;
    if (!interpolate_ || !p || isKinematic_) return transform().rotation();
    float t = PhysicsWorld::existing()->interpolationFactor();
    return math::slerp(p->previousRotation, p->currentRotation, t);
}

} // namespace engine

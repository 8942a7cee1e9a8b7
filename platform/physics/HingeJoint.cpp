/*
 * Holds a hinge's axis and limits, builds its Bullet constraint and reads the current angle back
 * from it. Changing the axis asks for a reframe, while limit changes keep the measured frames.
 * Degrees are used throughout the public interface and converted to radians at the Bullet calls.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::PhysicsWorld;

void HingeJoint::setAxis(Vec3 localAxis) {
    if (!math::isFinite(localAxis) || glm::length(localAxis) < 1e-6f) {
        log::warning(gameObject().name() + ": hinge axis must be a finite, non-zero vector; ignored");
        return;
    }
    axis_ = glm::normalize(localAxis);
    settingsChanged(true);
}

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    settingsChanged(false);
}

void HingeJoint::setLimits(float minDegrees, float maxDegrees) {
    // NaN has to be rejected first, since it would slip past the min > max test.
    if (!std::isfinite(minDegrees) || !std::isfinite(maxDegrees)) {
        log::warning(gameObject().name() + ": hinge limits must be finite; ignored");
        return;
    }
    if (minDegrees > maxDegrees) {
        log::warning(gameObject().name() + ": hinge limits given as min > max; swapped");
        std::swap(minDegrees, maxDegrees);
    }
    // Swapping came first, so clamping keeps lo <= hi: (200, -30) becomes (-30, 200), then (-30,
    // 180).
    float lo = std::clamp(minDegrees, -180.f, 180.f), hi = std::clamp(maxDegrees, -180.f, 180.f);
    if (lo != minDegrees || hi != maxDegrees)
        log::warning(gameObject().name() + ": hinge limits clamped to -180..180");
    minAngle_ = lo;
    maxAngle_ = hi;
    settingsChanged(false);
}

float HingeJoint::angle() const {
    PhysicsWorld* w = PhysicsWorld::existing();
    physics_detail::JointLink* link = w ? w->linkOf(*this) : nullptr;
    // Without a world, a link or a built constraint there is no angle to read, so the result is 0.
    if (!link || !link->constraint) return 0;
    // The unchecked cast relies on createConstraint() making a btHingeConstraint; changing the
    // type there means changing it here.
    auto* hinge = static_cast<btHingeConstraint*>(link->constraint.get());
    return hinge->getHingeAngle() * math::kRad2Deg;
}

void HingeJoint::frameBasis(btMatrix3x3& basis) const {
    // Column 2 puts the axis on the frame's Z, which Bullet hinges turn about. The default axis is
    // parallel to this hint, so jointBasis() then picks another.
    basis = physics_detail::jointBasis(axis_, Vec3(1, 0, 0), 2);
}

btTypedConstraint* HingeJoint::createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) const {
    auto* hinge = new btHingeConstraint(a, b, frameA, frameB);
    // Without setLimit() a Bullet hinge turns freely.
    if (useLimits_) hinge->setLimit(minAngle_ * math::kDeg2Rad, maxAngle_ * math::kDeg2Rad);
    return hinge;
}

} // namespace engine

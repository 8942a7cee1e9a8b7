/*
 * Holds the axes and limits of a cone-shaped ball joint and builds the Bullet constraint from
 * them. Axis setters ask for a reframe because the axes define the joint frame through
 * frameBasis(); limits leave the frame alone and pass false. Limits stay in degrees here and
 * become radians only in createConstraint().
 */
#include "platform/physics/ConeTwistJoint.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ConeTwistJoint::setTwistAxis(Vec3 localAxis) {
    // Tested before normalizing, because dividing by a length near zero would give a useless axis.
    if (!math::isFinite(localAxis) || glm::length(localAxis) < 1e-6f) {
        log::warning(gameObject().name() + ": cone twist axis must be a finite, non-zero vector; ignored");
        return;
    }
    twistAxis_ = glm::normalize(localAxis);
    settingsChanged(true);
}

void ConeTwistJoint::setSwingAxis(Vec3 localAxis) {
    if (!math::isFinite(localAxis) || glm::length(localAxis) < 1e-6f) {
        log::warning(gameObject().name() + ": cone swing axis must be a finite, non-zero vector; ignored");
        return;
    }
    swingAxis_ = glm::normalize(localAxis);
    settingsChanged(true);
}

void ConeTwistJoint::setLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
    float in[3] = {swing1Degrees, swing2Degrees, twistDegrees};
    float out[3];
    bool clamped = false;
    for (int i = 0; i < 3; ++i) {
        // Non-finite input becomes 0, the tightest limit; it also differs from its input, NaN
        // included, so the warning below fires.
        out[i] = std::isfinite(in[i]) ? std::clamp(in[i], 0.f, 180.f) : 0.f;
        clamped = clamped || out[i] != in[i];
    }
    if (clamped) log::warning(gameObject().name() + ": cone twist limits clamped to 0..180 degrees");
    swing1_ = out[0];
    swing2_ = out[1];
    twist_ = out[2];
    settingsChanged(false);
}

void ConeTwistJoint::frameBasis(btMatrix3x3& basis) const {
    // Column 0 puts the twist axis on the frame's X, the axis btConeTwistConstraint twists about.
    basis = physics_detail::jointBasis(twistAxis_, swingAxis_, 0);
}

btTypedConstraint* ConeTwistJoint::createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) const {
    auto* cone = new btConeTwistConstraint(a, b, frameA, frameB);
    cone->setLimit(swing1_ * math::kDeg2Rad, swing2_ * math::kDeg2Rad, twist_ * math::kDeg2Rad);
    return cone;
}

} // namespace engine

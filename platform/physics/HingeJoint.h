#pragma once
// A hinge about `axis` (this body's local space) through the anchor, with optional angle limits
// in degrees (elbows and knees of ragdolls).
#include "platform/physics/Joint.h"

namespace engine {

class HingeJoint : public Cloneable<HingeJoint, Joint> {
  public:
    Vec3 axis() const { return axis_; }
    void setAxis(Vec3 localAxis);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    // Limits in degrees, min ≤ max, within −180..180 (swapped or clamped with a warning).
    void setLimits(float minDegrees, float maxDegrees);
    // The hinge angle now, in degrees (0 where the joint was made).
    float angle() const;

  protected:
    void frameBasis(btMatrix3x3& basis) const override;
    btTypedConstraint* createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) const override;

  private:
    Vec3 axis_{1, 0, 0};
    bool useLimits_ = false;
    float minAngle_ = -90.f;
    float maxAngle_ = 90.f;
};

} // namespace engine

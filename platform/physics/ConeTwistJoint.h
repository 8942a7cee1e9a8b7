#pragma once
// A ball joint whose swing stays inside a cone and whose twist about `twistAxis` is limited
// (shoulders, hips, neck of ragdolls). Limits are half-angles in degrees; `swingAxis` (local) is
// the axis of the first swing limit, the second is perpendicular to both.
#include "platform/physics/Joint.h"

namespace engine {

class ConeTwistJoint : public Cloneable<ConeTwistJoint, Joint> {
  public:
    Vec3 twistAxis() const { return twistAxis_; }
    void setTwistAxis(Vec3 localAxis);
    Vec3 swingAxis() const { return swingAxis_; }
    void setSwingAxis(Vec3 localAxis);
    float swingLimit1() const { return swing1_; }
    float swingLimit2() const { return swing2_; }
    float twistLimit() const { return twist_; }
    // Degrees in 0..180 (clamped with a warning).
    void setLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);

  protected:
    void frameBasis(btMatrix3x3& basis) const override;
    btTypedConstraint* createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) const override;

  private:
    Vec3 twistAxis_{1, 0, 0};
    Vec3 swingAxis_{0, 1, 0};
    float swing1_ = 45.f;
    float swing2_ = 45.f;
    float twist_ = 30.f;
};

} // namespace engine

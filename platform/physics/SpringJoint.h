#pragma once
// A spring between the two anchors: while their distance is outside [minDistance, maxDistance]
// it pulls (or pushes) with `spring` N/m times the excess, damped by `damper` N·s/m along the
// line between them. Its force is what breakForce is compared with.
#include "platform/physics/Joint.h"

namespace engine {

class SpringJoint : public Cloneable<SpringJoint, Joint> {
  public:
    float spring() const { return spring_; }
    void setSpring(float spring);
    float damper() const { return damper_; }
    void setDamper(float damper);
    float minDistance() const { return minDistance_; }
    void setMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float distance);
    // Distance between the anchors now.
    float currentDistance() const;

  protected:
    // None: the physics world pulls the two bodies with forces each step.
    btTypedConstraint* createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) const override;

  private:
    float spring_ = 10.f;
    float damper_ = 0.2f;
    float minDistance_ = 0.f;
    float maxDistance_ = 0.f;
};

} // namespace engine

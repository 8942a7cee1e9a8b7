#pragma once
// Glues this body to the connected body (or to the world) in their relative pose at creation.
#include "platform/physics/Joint.h"

namespace engine {

class FixedJoint : public Cloneable<FixedJoint, Joint> {
  protected:
    btTypedConstraint* createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) const override;
};

} // namespace engine

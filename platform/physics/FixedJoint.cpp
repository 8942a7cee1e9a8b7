/*
 * Builds a Bullet fixed constraint from the given frames; with no axes, it keeps the base class's
 * frameBasis().
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/PhysicsWorld.h"

namespace engine {

btTypedConstraint* FixedJoint::createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) const {
    return new btFixedConstraint(a, b, frameA, frameB);
}

} // namespace engine

#pragma once
// The Bullet world with continuous collision detection for the bodies that ask for it
// (CollisionDetectionMode::Continuous). Bullet's own sweeps skip compound shapes, and most bodies
// here are compounds (a collider offset from its object, as every limb bone is), so the sweep is
// done here: before the bodies move, each of a body's sweep points (its parts' ends or centres) that
// would move further than twice the sweep radius in the step sweeps a sphere of that radius along
// its path, against the fixed (static and kinematic) colliders the body collides with. The first
// hit shortens the body's whole step to the point of contact; the contact found there takes over
// on the next step. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class PhysicsWorld;

class SweptDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    SweptDynamicsWorld(const PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}

    // Bullet finds a body to remove by walking its list of moving bodies, and the constraint by
    // walking its list of constraints: a level's thousands of bones and joints went away in
    // quadratic time. Each keeps its place in the list (user index 3, user constraint id), and
    // is taken out exactly as Bullet does it (swapped with the last), so the lists keep the
    // same order.
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) override;
    void removeConstraint(btTypedConstraint* constraint) override;

  protected:
    void integrateTransforms(btScalar timeStep) override;

  private:
    struct Shortened {
        btRigidBody* body;
        btVector3 linear, angular;
    };
    void notePlaceOf(btRigidBody* body);
    // The static and kinematic objects with a contact response this step: all a sweep can hit.
    void collectFixed();
    // True when some fixed object the body may hit has its box within [lo, hi].
    bool fixedNear(const btRigidBody& body, const btVector3& lo, const btVector3& hi) const;
    const PhysicsWorld& owner_;
    std::vector<Shortened> shortened_;
    std::vector<const btCollisionObject*> fixed_;
};

} // namespace engine::physics_detail

#pragma once
// A rigid body: makes its object (with the colliders on it and on its children) move under
// forces, gravity and contacts. The simulation writes the body's world pose to its transform after
// every physics step; code that sets the transform teleports a dynamic body, and a kinematic body
// follows its transform (pushing dynamic bodies out of the way).
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"

namespace engine {

namespace physics_detail {
struct Proxy;
class PhysicsWorld;
} // namespace physics_detail

// Axes a body may not move along or turn about (bit flags).
enum RigidbodyConstraints : unsigned {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// How a body's contacts are found. Discrete tests the poses after each step, so a small body moving
// further than its own thickness in one step can pass through a surface or end deep inside it and
// be pushed out on the far side. Continuous also sweeps the body's core along each longer step and
// stops it where it would first touch something it collides with.
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Cloneable<Rigidbody> {
  public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Kilograms; zero, negative or non-finite masses are reported and replaced by 1e-3.
    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear and angular damping per second (0 = none); negative values are taken as 0.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // A kinematic body is moved only by code and pushes dynamic bodies without being pushed.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool gravity);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    // Linear velocity in m/s and angular velocity in rad/s, world space.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    // Velocity of a world point moving with the body.
    Vec3 getPointVelocity(Vec3 worldPoint) const;

    // The body's pose in the simulation (the transform shows the same after each step).
    Vec3 position() const;
    Quat rotation() const;
    // Teleports the body (and its transform) at once.
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);
    // Moves the body to the pose during the next step: a kinematic body gets the velocity that
    // takes it there and pushes what is in the way; a dynamic body is teleported.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);
    // Centre of mass in world space (the body's origin: shapes are placed relative to it).
    Vec3 worldCenterOfMass() const;

    // Forces, at the centre of mass or at a world point (which also turns the body).
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A blast at `centre`: nothing beyond `radius` (radius 0: no falloff); inside it the push is
    // `force` × (1 − distance / radius) along centre → body, with the centre moved down by
    // `upwardsModifier` for the direction (which lifts bodies).
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void sleep();
    void wakeUp();
    bool isSleeping() const;
    // True once the body was found with a non-finite pose and frozen in place.
    bool isFrozenByError() const { return frozenByError_; }

    // Smooths the rendered pose between physics steps: renderers read interpolatedPosition() and
    // interpolatedRotation(); game code keeps reading the transform, which holds the stepped pose.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool on) { interpolate_ = on; }
    Vec3 interpolatedPosition() const;
    Quat interpolatedRotation() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class physics_detail::PhysicsWorld;
    struct Link {
        physics_detail::Proxy* proxy = nullptr;
        bool registered = false;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };
    bool finiteOrWarn(const char* what, Vec3 v) const;
    bool finiteOrWarn(const char* what, Quat q) const;
    physics_detail::Proxy* live() const; // the body in the simulation, built if pending

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool interpolate_ = false;
    bool frozenByError_ = false;
    unsigned constraints_ = kConstraintsNone;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    Vec3 pendingVelocity_{0};        // set before the body exists
    Vec3 pendingAngularVelocity_{0}; // set before the body exists
    Link link_;
};

} // namespace engine

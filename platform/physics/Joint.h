#pragma once
// The base of joints: ties this object's Rigidbody to `connectedBody` (or to a fixed point in the
// world when it has none). The anchor is in this body's local space; the connected anchor is in
// the connected body's local space (world space without one) and, by default, is placed where the
// anchor is when the joint is made. A joint whose force exceeds `breakForce` breaks: it is
// removed and every component of its object gets onJointBreak(breakForce).
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <limits>

class btMatrix3x3;
class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

namespace physics_detail {
struct JointLink;
class PhysicsWorld;
} // namespace physics_detail

class Joint : public Component {
  public:
    Joint();
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    Vec3 anchor() const { return anchor_; }
    void setAnchor(Vec3 localAnchor);
    Vec3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec3 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);
    // Newtons; infinity (the default) never breaks. Negative or NaN values are reported and ignored.
    float breakForce() const { return breakForce_; }
    void setBreakForce(float force);
    // Whether the two joined bodies still collide with each other (default: no).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    // The force the joint applied in the last step (newtons).
    float currentForce() const { return currentForce_; }
    bool isBroken() const { return broken_; }

    void onEnable() override;
    void onDisable() override;
    // A copied joint connects to the copy of its connected body when that body was copied too.
    void onCloned(const Component& original) override;

  protected:
    // The joint's frame in the simulation: the rotation of its axes in this body's space
    // (identity unless the joint has axes).
    virtual void frameBasis(btMatrix3x3& basis) const;
    // The Bullet constraint for this joint between the two bodies, with the frames at the anchors
    // (the caller owns it); null for a joint that acts by forces instead.
    virtual btTypedConstraint* createConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) const = 0;
    // Rebuilds the joint after a setting changed; `reframe` also measures the rest pose again
    // (anchors and axes changed).
    void settingsChanged(bool reframe = false);

  private:
    friend class physics_detail::PhysicsWorld;
    struct Link {
        physics_detail::JointLink* joint = nullptr;
        bool registered = false;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };
    Ref<Rigidbody> connectedBody_;
    bool connectedSet_ = false; // a connected body was given (the joint goes slack if it is destroyed)
    Vec3 anchor_{0};
    Vec3 connectedAnchor_{0};
    bool autoConfigure_ = true;
    float breakForce_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    bool broken_ = false;
    float currentForce_ = 0;
    Link link_;
};

} // namespace engine

#pragma once
// The base of every collider: the shape a body (or the static world) touches with. A collider
// belongs to the nearest enabled Rigidbody on its object or its parents; without one it is static.
// Triggers report enter and exit instead of pushing.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include <cstdint>
#include <vector>

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics_detail {
struct Proxy;
class PhysicsWorld;
} // namespace physics_detail

class Collider : public Component {
  public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Coulomb friction coefficient (0 = ice), default 0.6.
    float friction() const { return friction_; }
    void setFriction(float friction);
    // Restitution 0..1 (1 = perfectly bouncy), default 0.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // Serial number in creation order; contact events and overlaps are ordered by it.
    unsigned long long serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;

  protected:
    // The Bullet shape for this collider at the given world scale (the caller owns it). Sizes
    // that make no shape are reported with the object's name and clamped.
    virtual btCollisionShape* createShape(Vec3 scale) const = 0;
    // The shape's own rotation inside the object (capsules and cylinders along their axis).
    virtual Quat shapeRotation() const { return math::identity(); }
    // Static triangle meshes cannot move with a dynamic body.
    virtual bool staticOnly() const { return false; }
    // Rebuilds the shape after a size change.
    void shapeChanged();
    // Logs "<what> of '<object>' ...": a warning about a bad size or value.
    void warnBadValue(const char* what, float value, float used) const;

  private:
    friend class physics_detail::PhysicsWorld;
    // Runtime link into the physics world; never copied with the component.
    struct Link {
        physics_detail::Proxy* proxy = nullptr;
        bool registered = false;
        unsigned long long order = 0; // when it was registered: the world's collider list order
        // Bits of the serials of the colliders this one was ever set to ignore (two per partner):
        // a pair whose bits are not all here was never ignored, with no look-up at all.
        std::uint64_t ignoreBits = 0;
        // Serials of the colliders this one ignores now (kept by the world, a few per collider:
        // a fighter's bones ignore each other), read by the pair filter every step.
        std::vector<unsigned long long> ignoring;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;
    Vec3 center_{0};
    unsigned long long serial_;
    Link link_;
};

} // namespace engine

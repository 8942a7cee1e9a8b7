#pragma once
// The common part of the colliders that are round about one axis (capsules and cylinders): a
// radius, a full `height` along the local axis `direction` (0 = X, 1 = Y, 2 = Z), and their sizes
// at the object's world scale.
#include "platform/physics/Collider.h"

namespace engine {

class AxialCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

  protected:
    // `kind` names the shape in warnings ("capsule", "cylinder").
    explicit AxialCollider(const char* kind) : kind_(kind) {}
    AxialCollider(const AxialCollider& other) = default;
    // The radius across the axis at the world scale (the larger of the two cross scales); a radius
    // that makes no shape is reported and replaced by 1 mm.
    float scaledRadius(Vec3 scale) const;
    // The full height along the axis at the world scale (not checked).
    float scaledHeight(Vec3 scale) const;

  private:
    const char* kind_;
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

} // namespace engine

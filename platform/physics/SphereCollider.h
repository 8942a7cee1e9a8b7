#pragma once
// A sphere collider of `radius` (scaled by the largest axis of the object's scale).
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    btCollisionShape* createShape(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
};

} // namespace engine

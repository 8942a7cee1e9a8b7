#pragma once
// A box collider: `size` is the full edge length along each local axis.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
  public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

  protected:
    btCollisionShape* createShape(Vec3 scale) const override;

  private:
    Vec3 size_{1};
};

} // namespace engine

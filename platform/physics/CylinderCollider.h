#pragma once
// A cylinder collider: `height` is the full length along the local axis `direction`
// (0 = X, 1 = Y, 2 = Z).
#include "platform/physics/AxialCollider.h"

namespace engine {

class CylinderCollider : public Cloneable<CylinderCollider, AxialCollider> {
  public:
    CylinderCollider() : Cloneable("cylinder") {}

  protected:
    btCollisionShape* createShape(Vec3 scale) const override;
};

} // namespace engine

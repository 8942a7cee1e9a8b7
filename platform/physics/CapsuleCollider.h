#pragma once
// A capsule collider: `height` is the full length including both caps, along the local axis
// `direction` (0 = X, 1 = Y, 2 = Z).
#include "platform/physics/AxialCollider.h"

namespace engine {

class CapsuleCollider : public Cloneable<CapsuleCollider, AxialCollider> {
  public:
    CapsuleCollider() : Cloneable("capsule") {}

  protected:
    btCollisionShape* createShape(Vec3 scale) const override;
};

} // namespace engine

/*
 * Builds the Bullet capsule from the scaled radius and full height, converting the height to the
 * length Bullet expects.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

btCollisionShape* CapsuleCollider::createShape(Vec3 scale) const {
    float r = scaledRadius(scale);
    float h = scaledHeight(scale);
    if (!(h >= 0) || !std::isfinite(h)) {
        warnBadValue("height", height(), 0.f);
        h = 0;
    }
    // Height 2 with radius 0.5 leaves 1; a height below twice the radius leaves 0, a plain sphere.
    float straight = std::max(0.f, h - 2 * r); // Bullet's height is the part between the caps
    switch (direction()) {
    case 0:
        return new btCapsuleShapeX(r, straight);
    case 2:
        return new btCapsuleShapeZ(r, straight);
    default:
        return new btCapsuleShape(r, straight);
    }
}

} // namespace engine

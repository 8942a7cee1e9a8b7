/*
 * Builds a Bullet cylinder along the chosen axis from half extents, replacing a height that makes
 * no shape.
 */
#include "platform/physics/CylinderCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

btCollisionShape* CylinderCollider::createShape(Vec3 scale) const {
    float r = scaledRadius(scale);
    float half = scaledHeight(scale) * 0.5f;
    if (!(half > 0) || !std::isfinite(half)) {
        warnBadValue("height", height(), 0.001f);
        half = 0.0005f;
    }
    btVector3 extents(r, r, r);
    // Direction 0 with r 0.5 and half 1 gives (1, 0.5, 0.5).
    extents[direction()] = half;
    btCylinderShape* shape = nullptr;
    switch (direction()) {
    case 0:
        shape = new btCylinderShapeX(extents);
        break;
    case 2:
        shape = new btCylinderShapeZ(extents);
        break;
    default:
        shape = new btCylinderShape(extents);
        break;
    }
    // The margin must stay below the smallest half extent: a half of 0.0005 gives 0.0001.
    shape->setMargin(std::min(0.04f, 0.2f * std::min(r, half)));
    return shape;
}

} // namespace engine

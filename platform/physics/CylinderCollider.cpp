#include "platform/physics/CylinderCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CylinderCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CylinderCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CylinderCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log::warning(gameObject().name() + ": cylinder direction " + std::to_string(axis) +
                     " is not 0, 1 or 2; kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    shapeChanged();
}

Quat CylinderCollider::shapeRotation() const {
    return math::identity();
}

btCollisionShape* CylinderCollider::createShape(Vec3 scale) const {
    Vec3 s = glm::abs(scale);
    const int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
    float r = radius_ * std::max(s[b], s[c]);
    float half = height_ * s[a] * 0.5f;
    if (!(r > 0) || !std::isfinite(r)) {
        warnBadValue("radius", radius_, 0.001f);
        r = 0.001f;
    }
    if (!(half > 0) || !std::isfinite(half)) {
        warnBadValue("height", height_, 0.001f);
        half = 0.0005f;
    }
    btVector3 extents(r, r, r);
    extents[a] = half;
    btCylinderShape* shape = nullptr;
    switch (direction_) {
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
    shape->setMargin(std::min(0.04f, 0.2f * std::min(r, half)));
    return shape;
}

} // namespace engine

#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log::warning(gameObject().name() + ": capsule direction " + std::to_string(axis) +
                     " is not 0, 1 or 2; kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    shapeChanged();
}

Quat CapsuleCollider::shapeRotation() const {
    return math::identity();
}

btCollisionShape* CapsuleCollider::createShape(Vec3 scale) const {
    Vec3 s = glm::abs(scale);
    const int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
    float r = radius_ * std::max(s[b], s[c]);
    float h = height_ * s[a];
    if (!(r > 0) || !std::isfinite(r)) {
        warnBadValue("radius", radius_, 0.001f);
        r = 0.001f;
    }
    if (!(h >= 0) || !std::isfinite(h)) {
        warnBadValue("height", height_, 0.f);
        h = 0;
    }
    float straight = std::max(0.f, h - 2 * r); // Bullet's height is the part between the caps
    switch (direction_) {
    case 0:
        return new btCapsuleShapeX(r, straight);
    case 2:
        return new btCapsuleShapeZ(r, straight);
    default:
        return new btCapsuleShape(r, straight);
    }
}

} // namespace engine

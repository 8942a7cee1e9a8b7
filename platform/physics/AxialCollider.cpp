/*
 * Keeps the radius, height and axis of a round shape and scales them for the derived colliders'
 * createShape(). Radius and height are stored unchecked, so a bad radius is caught only on
 * scaling.
 */
#include "platform/physics/AxialCollider.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void AxialCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void AxialCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void AxialCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log::warning(gameObject().name() + ": " + kind_ + " direction " + std::to_string(axis) +
                     " is not 0, 1 or 2; kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    shapeChanged();
}

float AxialCollider::scaledRadius(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    // Modulo 3 picks the two cross axes: direction 1 reads scales 2 and 0, so radius 0.5 at scale
    // (2, 5, 3) gives 1.5.
    float r = radius_ * std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    if (!(r > 0) || !std::isfinite(r)) {
        warnBadValue("radius", radius_, 0.001f);
        r = 0.001f;
    }
    return r;
}

float AxialCollider::scaledHeight(Vec3 scale) const {
    return height_ * std::abs(scale[direction_]);
}

} // namespace engine

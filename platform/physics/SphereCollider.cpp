/*
 * Turns a radius and the object's scale into a Bullet sphere shape, and signals the base collider
 * whenever the radius changes.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

btCollisionShape* SphereCollider::createShape(Vec3 scale) const {
    Vec3 s = glm::abs(scale);
    float r = radius_ * std::max({s.x, s.y, s.z});
    // Negated so that NaN, which fails every comparison, takes the fallback too.
    if (!(r > 0) || !std::isfinite(r)) {
        warnBadValue("radius", radius_, 0.001f);
        r = 0.001f;
    }
    return new btSphereShape(r);
}

} // namespace engine

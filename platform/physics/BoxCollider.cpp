#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

btCollisionShape* BoxCollider::createShape(Vec3 scale) const {
    Vec3 half = glm::abs(size_ * scale) * 0.5f;
    for (int i = 0; i < 3; ++i)
        if (!(half[i] > 0) || !std::isfinite(half[i])) {
            warnBadValue("size", size_[i], 0.001f);
            half[i] = 0.0005f;
        }
    auto* shape = new btBoxShape(physics_detail::bt(half));
    // Bullet's margin lies inside the box: keep it smaller than thin boxes.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return shape;
}

} // namespace engine

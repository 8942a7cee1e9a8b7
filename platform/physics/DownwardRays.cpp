#include "platform/physics/DownwardRays.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// How far from a box's faces (and from a broadphase box) a ray must pass to be answered here.
// Bullet's ray test against a convex shape stops once the ray comes within 1 cm of it, so a ray
// that passes that close beside a box may still count as a hit; five times that is left to Bullet.
constexpr float kClear = 0.05f;

bool finitePoint(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The part [enter, leave] of the segment from + t (to - from), t in 0..1, inside the box of
// half size `half` around the origin; false when it misses.
bool segmentInBox(Vec3 from, Vec3 to, Vec3 half, float& enter, float& leave) {
    enter = 0;
    leave = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        if (d == 0) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - from[i]) / d, t1 = (half[i] - from[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

bool inside(Vec3 p, Vec3 half) {
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y && std::abs(p.z) <= half.z;
}

} // namespace

DownwardRays::DownwardRays(Vec3 low, Vec3 high, float length, int layerMask)
    : low_(low), high_(high), length_(length), mask_(layerMask) {
    PhysicsWorld& world = PhysicsWorld::instance();
    world.syncFromTransforms();
    if (!(length > 0) || !finitePoint(low) || !finitePoint(high)) return;
    struct Gather : btBroadphaseAabbCallback {
        int mask = 0;
        std::vector<Candidate>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (!proxyQueryable(proxy, mask, false)) return true;
            // The box Bullet's ray walk tests before the shape: the tree leaf of the proxy.
            const btDbvtAabbMm& leaf = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
            Candidate c;
            c.cullMin = toVec(leaf.Mins());
            c.cullMax = toVec(leaf.Maxs());
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Proxy* p = proxyFor(object);
            const btCollisionShape* shape = object->getCollisionShape();
            if (p->colliders.size() == 1 && shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const btTransform& t = object->getWorldTransform();
                c.box = true;
                c.centre = toVec(t.getOrigin());
                for (int i = 0; i < 3; ++i)
                    c.axes[i] = toVec(t.getBasis().getColumn(i));
                c.half = toVec(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            }
            out->push_back(c);
            return true;
        }
    } gather;
    gather.mask = layerMask;
    gather.out = &candidates_;
    const Vec3 reach(kClear, length + kClear, kClear);
    world.dynamics().getBroadphase()->aabbTest(bt(low - reach), bt(high + Vec3(kClear)), gather);
}

bool DownwardRays::hits(Vec3 origin) const {
    const bool covered = origin.x >= low_.x && origin.y >= low_.y && origin.z >= low_.z &&
                         origin.x <= high_.x && origin.y <= high_.y && origin.z <= high_.z;
    if (!covered) return Physics::raycast(origin, -math::kUp, length_, mask_);
    if (!(length_ > 0)) return false;
    // The same end point as Physics::raycast's.
    const Vec3 to = origin + Vec3(0, -1, 0) * std::min(length_, 1e6f);
    bool unclear = false;
    for (const Candidate& c : candidates_) {
        const Answer a = answer(c, origin, to);
        if (a == Answer::Hit) return true;
        unclear = unclear || a == Answer::Unclear;
    }
    return unclear && Physics::raycast(origin, -math::kUp, length_, mask_);
}

DownwardRays::Answer DownwardRays::answer(const Candidate& c, Vec3 from, Vec3 to) const {
    // Outside the broadphase box: Bullet never tests the shape.
    if (from.x < c.cullMin.x - kClear || from.x > c.cullMax.x + kClear || from.z < c.cullMin.z - kClear ||
        from.z > c.cullMax.z + kClear || from.y < c.cullMin.y - kClear || to.y > c.cullMax.y + kClear)
        return Answer::Miss;
    if (!c.box) return Answer::Unclear;
    // The ray in the box's frame.
    auto local = [&](Vec3 p) {
        const Vec3 d = p - c.centre;
        return Vec3(glm::dot(d, c.axes[0]), glm::dot(d, c.axes[1]), glm::dot(d, c.axes[2]));
    };
    const Vec3 a = local(from), b = local(to);
    float enter = 0, leave = 0;
    if (!segmentInBox(a, b, c.half + Vec3(kClear), enter, leave)) return Answer::Miss;
    // A clear hit: through the box well inside its faces, from well outside it, and well inside
    // the broadphase box, so that Bullet tests the shape too.
    const bool cullPassed = from.x > c.cullMin.x + kClear && from.x < c.cullMax.x - kClear &&
                            from.z > c.cullMin.z + kClear && from.z < c.cullMax.z - kClear &&
                            from.y > c.cullMin.y + kClear && to.y < c.cullMax.y - kClear;
    const Vec3 core = c.half - Vec3(kClear);
    if (cullPassed && core.x > 0 && core.y > 0 && core.z > 0 && !inside(a, c.half + Vec3(kClear)) &&
        segmentInBox(a, b, core, enter, leave))
        return Answer::Hit;
    return Answer::Unclear;
}

} // namespace engine

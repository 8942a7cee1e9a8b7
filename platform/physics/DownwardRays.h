#pragma once
// Many straight-down ray casts from one area, for code that probes the floor point by point (an
// edge search sends hundreds a frame). Each answers exactly what
// Physics::raycast(origin, down, length, layerMask) answers (hit or not; triggers are not hit),
// but the colliders the rays can meet are gathered once, and a box the ray clearly hits or clearly
// misses is answered without Bullet's narrow test; only a ray that grazes a collider's edge (or
// meets a shape other than a single box) is cast through Bullet as usual.
//
// The gathered colliders stand for the world as it is when the object is made: use it at once,
// within one piece of frame code, before anything moves.
#include "platform/core/Math.h"

#include <vector>

namespace engine {

class DownwardRays {
  public:
    // Rays start anywhere in the box from `low` to `high` (an origin outside it is cast as usual)
    // and reach `length` down.
    DownwardRays(Vec3 low, Vec3 high, float length, int layerMask);
    bool hits(Vec3 origin) const;

  private:
    enum class Answer { Hit, Miss, Unclear };
    // A collider the rays may meet: the box the broadphase tests a ray against before the
    // collider's shape, and for a single box collider that shape (centre, axes, half size).
    struct Candidate {
        Vec3 cullMin{0}, cullMax{0};
        bool box = false;
        Vec3 centre{0};
        Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
        Vec3 half{0};
    };
    Answer answer(const Candidate& c, Vec3 from, Vec3 to) const;

    Vec3 low_, high_;
    float length_;
    int mask_;
    std::vector<Candidate> candidates_;
};

} // namespace engine

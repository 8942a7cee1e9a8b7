#pragma once
// A fading ribbon behind a moving object (fists, arrows). While emitting it adds a point each
// frame the object has moved far enough; points older than `time` seconds disappear.
#include "platform/render/DrawList.h"

#include <deque>

namespace engine {

class TrailRenderer : public Cloneable<TrailRenderer, Drawable> {
  public:
    float time = 0.3f; // seconds a point lives
    float minVertexDistance = 0.05f;
    float startWidth = 0.15f, endWidth = 0.f;
    Color startColor{1, 1, 1, 0.8f}, endColor{1, 1, 1, 0.f};
    bool emitting = true;

    // Removes every point.
    void clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void lateUpdate() override;
    void submit(DrawList& list) const override;

  private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::deque<Point> points_; // oldest first
};

} // namespace engine

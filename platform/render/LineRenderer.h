#pragma once
// A line through a list of points, drawn as a ribbon that faces the camera (lasers, aim lines).
#include "platform/render/DrawList.h"

#include <vector>

namespace engine {

class LineRenderer : public Cloneable<LineRenderer, Drawable> {
  public:
    // World positions, or positions in the object's space when useWorldSpace is false.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0))); }
    // Out-of-range indices are ignored.
    void setPosition(int index, Vec3 position);
    Vec3 getPosition(int index) const;

    void submit(DrawList& list) const override;
};

} // namespace engine

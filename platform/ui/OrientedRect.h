#pragma once
// A rectangle that sits differently in portrait and in landscape: the canvas puts the placement
// for the screen's orientation on it each time it lays the tree out, so a resize or a turn of the
// phone lays the screen out again at once.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <optional>

namespace engine {

class RectTransform;

// Where a rectangle sits in its parent: the offset is the pivot's distance from the anchors'
// point, the size is the rectangle's beyond the anchors' span (its whole size for anchors that
// meet), both in canvas units.
struct RectPlacement {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, offset{0.f}, size{100.f};
    float fontSize = 0; // 0: the element has no text size of its own
    bool operator==(const RectPlacement&) const = default;
};

// Keeps a rectangle's portrait and landscape placements; the canvas applies the one that fits the
// screen's orientation each time it lays the tree out, so a resize or a turn lays it out again.
class OrientedRect : public Cloneable<OrientedRect> {
  public:
    RectPlacement portrait;
    std::optional<RectPlacement> landscape;
    // Puts the placement for the current orientation on the rectangle (when it changed).
    void apply(RectTransform& rect);

  private:
    int applied_ = -1; // 0 portrait, 1 landscape, -1 not yet
};

// Puts `p` on `rect`.
void applyPlacement(RectTransform& rect, const RectPlacement& p);

} // namespace engine

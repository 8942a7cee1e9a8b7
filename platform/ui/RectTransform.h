#pragma once
// A UI rectangle: where an element sits inside its parent's rectangle. Anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own rectangle), the anchored position (pivot
// offset from the anchor point, in canvas units) and the size delta (size beyond the anchors'
// span). Rotation and scale are the object's Transform local rotation (about Z) and scale.
// The canvas lays the tree out so that every UI object's world position is its pivot in screen
// pixels; the anchored position is kept as the local position minus the anchor point.
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>

namespace engine {

class Canvas;

class RectTransform : public Cloneable<RectTransform> {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 a) { anchorMin_ = a; }
    void setAnchorMax(Vec2 a) { anchorMax_ = a; }
    void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    void setPivot(Vec2 p) { pivot_ = p; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    // Anchors at the parent's corners and no size delta: the rectangle fills its parent.
    void stretchToParent();

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // Rotation about the screen's normal in degrees (the Transform's local Z rotation).
    float rotation() const;
    void setRotation(float degrees);

    // --- results of the canvas layout (the canvas is laid out first) ---
    // Own size in canvas units.
    Vec2 rectSize() const;
    // The rectangle relative to the pivot, in canvas units: min corner and max corner.
    Vec2 localMin() const { return -pivot_ * size_; }
    Vec2 localMax() const { return (Vec2(1) - pivot_) * size_; }
    // Corners in screen pixels: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> screenCorners() const;
    // The axis-aligned bounds of the corners in screen pixels.
    ScreenRect screenRect() const;
    // A screen point in this rectangle's own units relative to its pivot.
    Vec2 screenToLocal(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const;

    // The canvas this rectangle belongs to (nearest in its parents), or nullptr.
    Canvas* canvas() const;

  private:
    friend class Canvas;
    // Places this rectangle inside a parent rectangle of `parentSize` with pivot `parentPivot`.
    void applyLayout(Vec2 parentSize, Vec2 parentPivot);
    void ensureLayout() const;

    Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.f};
    Vec2 size_{100.f};      // laid-out size
    Vec2 anchorPoint_{0.f}; // where the anchored position is measured from, in parent units
};

// A new UI object `name` under `parent`: a rectangle of `size` anchored at the point `anchor` of
// its parent (0..1 on each axis), `pos` away from it.
GameObject& rect(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size);

} // namespace engine

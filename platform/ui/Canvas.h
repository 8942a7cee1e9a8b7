#pragma once
// The root of a UI tree: a screen-space canvas that covers the whole screen, whatever its shape
// (no bars). Its unit scales with the screen so that the reference resolution, turned to the
// screen's orientation (portrait 1080x1920 units, landscape 1920x1080), fits inside it: the
// canvas is that large on one side and larger on the other, where the layout's anchors spread
// the screen out. UI elements are components on objects under the canvas object; draw order is
// depth first in sibling order, and later canvases (higher sortingOrder) draw on top. A root
// canvas object is placed by the layout: its pivot at the screen centre, scaled to pixels.
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {

class RectTransform;

class Canvas : public Cloneable<Canvas> {
  public:
    // The layout's size in portrait; in landscape it is read turned (height by width).
    Vec2 referenceResolution{1080.f, 1920.f};
    int sortingOrder = 0;

    // The smallest text a player can read and the smallest target a finger hits, in points.
    static constexpr float kMinTextPoints = 11.f;
    static constexpr float kMinTouchPoints = 44.f;

    // Canvas units to screen pixels for the current screen size.
    float scaleFactor() const;
    static float scaleFactorFor(Vec2 screen, Vec2 reference);
    // A length in points (Screen::scale pixels each) in this canvas's units.
    float pointsToUnits(float points) const;
    // The canvas's size in its own units.
    Vec2 size() const;
    // Lays out the whole tree for the current screen size. Children of a hidden object wait
    // until it is shown again (or until one of them is asked for its place: layoutThrough).
    void layout();
    // Lays out the tree, then `rect` and the hidden objects between it and the canvas.
    void layoutThrough(RectTransform& rect);
    // Anchors (min, max) that cover the screen's safe area, for a rectangle stretched in the canvas.
    static std::pair<Vec2, Vec2> safeAreaAnchors();

    // Every active canvas, in draw order (lowest sortingOrder first, then creation order).
    static std::vector<Canvas*> activeCanvases();
    // Lays out every active canvas (the frame loop does it once per frame).
    static void layoutAll();

    // The canvas above this one when it is nested (it is then laid out as a plain rectangle).
    Canvas* parentCanvas() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void layoutChildren(Transform& parent, const RectTransform& rect);
};

} // namespace engine

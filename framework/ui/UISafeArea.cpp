/*
 * Keeps a rectangle's anchors on the screen's safe area. awake() finds the rectangle and applies
 * the area once; update() then polls, and Refresh() calls ApplySafeArea() only when an input
 * differs from the last one applied.
 */
#include "framework/ui/UISafeArea.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Vornkit {

engine::Transform& UISafeArea::panel(engine::Transform& screen) {
    engine::GameObject& go = engine::GameObject::create("SafeArea", &screen);
    // Added before UISafeArea, whose awake() destroys the object if it finds no rectangle.
    go.addComponent<engine::RectTransform>().stretchToParent();
    go.addComponent<UISafeArea>();
    return go.transform();
}

void UISafeArea::awake() {
    Panel = getComponent<engine::RectTransform>();
    if (!Panel) {
        engine::log::error("Cannot apply safe area - no RectTransform found on " + gameObject().name());
        engine::destroy(&gameObject());
        return;
    }
    Refresh();
}

void UISafeArea::update() {
    if (Panel) Refresh();
}

void UISafeArea::Refresh() {
    engine::ScreenRect r = engine::Screen::safeArea();
    // The anchors are fractions of the screen: a screen of another size needs them again even
    // when the safe area's rectangle happens to stay the same; so do switched conform flags.
    const engine::Vec2 screen(engine::Screen::width(), engine::Screen::height());
    // Packs to 0..3, so the initial -1 never matches and the first Refresh() always applies.
    const int conform = (ConformX ? 1 : 0) | (ConformY ? 2 : 0);
    if (r.x != LastSafeArea.x || r.y != LastSafeArea.y || r.width != LastSafeArea.width ||
        r.height != LastSafeArea.height || screen != appliedScreen_ || conform != appliedConform_) {
        appliedScreen_ = screen;
        appliedConform_ = conform;
        ApplySafeArea(r);
    }
}

void UISafeArea::ApplySafeArea(engine::ScreenRect r) {
    // Saved before the flags alter r, because Refresh() compares it with the unaltered area.
    LastSafeArea = r;
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    // y counts from the bottom: on a screen 2000 high, an area with y 100 and height 1800 leaves
    // 100 on top and gives anchors 0.05 to 0.95.
    topCutoutArea_ = sh - r.height - r.y;
    if (!ConformX) {
        r.x = 0;
        r.width = sw;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = sh;
    }
    Panel->setAnchors({r.x / sw, r.y / sh}, {(r.x + r.width) / sw, (r.y + r.height) / sh});
}

} // namespace Vornkit

/*
 * Converts the safe area from pixels to anchors, at start and whenever a per-frame comparison
 * finds a different rectangle.
 */
#include "framework/ui/UISafeArea.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Vornkit {

void UISafeArea::awake() {
    Panel = getComponent<engine::RectTransform>();
    if (!Panel) {
        engine::log::error("Cannot apply safe area - no RectTransform found on " + gameObject().name());
        engine::destroy(&gameObject());
        // destroy may not take effect at once, so update also checks Panel.
        return;
    }
    Refresh();
}

void UISafeArea::update() {
    if (Panel) Refresh();
}

void UISafeArea::Refresh() {
    engine::ScreenRect r = engine::Screen::safeArea();
    if (r.x != LastSafeArea.x || r.y != LastSafeArea.y || r.width != LastSafeArea.width ||
        r.height != LastSafeArea.height)
        ApplySafeArea(r);
}

void UISafeArea::ApplySafeArea(engine::ScreenRect r) {
    // Stored before the overrides below, so that Refresh compares raw rectangles with raw ones.
    LastSafeArea = r;
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    topCutoutArea_ = sh - r.height - r.y;
    if (!ConformX) {
        r.x = 0;
        r.width = sw;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = sh;
    }
    // On a 1000x2000 screen, y 100 and height 1800 give vertical anchors 0.05 to 0.95 and a top
    // cutout of 100.
    Panel->setAnchors({r.x / sw, r.y / sh}, {(r.x + r.width) / sw, (r.y + r.height) / sh});
}

} // namespace Vornkit

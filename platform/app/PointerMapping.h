#pragma once
// Window coordinates (points, origin top left, as the window system reports the mouse) to screen
// pixels (drawable pixels, origin bottom left, as the game reads the pointer). On a high-DPI
// display the drawable has more pixels than the window has points.
#include "platform/core/Math.h"

namespace engine {

inline Vec2 windowToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
    const Vec2 scale = drawableSize / glm::max(windowSize, Vec2(1.f));
    return {windowPoint.x * scale.x, drawableSize.y - windowPoint.y * scale.y};
}

} // namespace engine

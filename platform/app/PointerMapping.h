#pragma once
// Window coordinates (points, origin top left, as the window system reports the mouse) to screen
// pixels (origin bottom left, as the game reads the pointer). On a high-DPI display the drawable
// has more pixels than the window has points; in a window of another shape than the game, the
// game's screen is the letterboxed viewport inside the drawable, and the bars around it are off
// the screen.
#include "platform/core/Math.h"
#include "platform/core/Screen.h"

#include <array>
#include <cstddef>

namespace engine {

// Window points to drawable pixels, origin bottom left.
inline Vec2 windowToDrawable(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
    const Vec2 scale = drawableSize / glm::max(windowSize, Vec2(1.f));
    return {windowPoint.x * scale.x, drawableSize.y - windowPoint.y * scale.y};
}

// Drawable pixels to the game's screen, whose picture fills `viewport` and which is `screenSize`
// pixels large. A point on a bar lands outside 0..screenSize.
inline Vec2 drawableToScreen(Vec2 drawablePoint, ScreenRect viewport, Vec2 screenSize) {
    const Vec2 scale = screenSize / glm::max(Vec2(viewport.width, viewport.height), Vec2(1.f));
    return (drawablePoint - Vec2(viewport.x, viewport.y)) * scale;
}

// Window points to the game's screen, for a window whose drawable shows the screen letterboxed.
inline Vec2 windowToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize, ScreenRect viewport,
                           Vec2 screenSize) {
    return drawableToScreen(windowToDrawable(windowPoint, windowSize, drawableSize), viewport, screenSize);
}

// On the game's screen, not on a bar.
inline bool onScreen(Vec2 screenPoint, Vec2 screenSize) {
    return screenPoint.x >= 0 && screenPoint.y >= 0 && screenPoint.x < screenSize.x &&
           screenPoint.y < screenSize.y;
}

// Presses that begin on a bar are not the game's: such a press, and everything its button or
// finger does until it lets go, is kept from the game. A press on the screen stays the game's
// wherever it is dragged, the bars included, until it lets go.
class BarPresses {
  public:
    static constexpr std::size_t kSlots = 16; // mouse buttons or finger slots
    // A button or finger `id` going down at a screen point; true when the press is the game's.
    bool press(std::size_t id, Vec2 screenPoint, Vec2 screenSize) {
        if (id >= kSlots) return true;
        onBar_[id] = !onScreen(screenPoint, screenSize);
        return !onBar_[id];
    }
    // Whether what `id` does now (a move, a release) goes to the game.
    bool owned(std::size_t id) const { return id >= kSlots || !onBar_[id]; }
    // `id` lets go; true when the release goes to the game.
    bool release(std::size_t id) {
        const bool game = owned(id);
        if (id < kSlots) onBar_[id] = false;
        return game;
    }

  private:
    std::array<bool, kSlots> onBar_{};
};

} // namespace engine

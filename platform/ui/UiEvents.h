#pragma once
// Routes the primary pointer to the UI canvases once per frame (in the frame loop's Input
// phase): hit testing in draw order, enter/exit, down/up/click and drags.
#include "platform/core/Math.h"

namespace engine {

class GameObject;
class Graphic;

class UiEvents {
  public:
    // Pixels a press must move before it becomes a drag.
    static constexpr float kDragThreshold = 10.f;

    // Feeds one frame of pointer state (the frame loop passes the input's primary pointer).
    static void process(Vec2 position, bool held);
    // The topmost graphic under a screen point that catches the pointer, or nullptr.
    static Graphic* raycast(Vec2 screen);
    // The pointer is over a graphic that catches it (game code ignores such touches).
    static bool isPointerOverUi();
    // Forgets the pointer state (a released pointer, nothing hovered).
    static void reset();
    // Makes sure the canvases are laid out and receive the pointer every frame.
    static void installFrameHooks();
};

} // namespace engine

#pragma once
// Routes every pointer (the mouse, or each finger on a touch screen) to the UI canvases once per
// frame (in the frame loop's Input phase): hit testing in draw order, enter/exit, down/up/click
// and drags, each pointer with its own press.
#include "platform/core/Math.h"
#include "platform/input/Input.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;

class UiEvents {
  public:
    // Pixels a press must move before it becomes a drag.
    static constexpr float kDragThreshold = 10.f;
    // The pointer id of a press made by submit().
    static constexpr int kSubmitPointer = -1;

    // Feeds one frame of the primary pointer's state (pointer 0).
    static void process(Vec2 position, bool held);
    // Feeds one frame of one pointer's state.
    static void processPointer(int pointerId, Vec2 position, bool held);
    // Feeds one frame of every pointer (the frame loop passes the input's pointers); pointers
    // routed before and missing now are let go.
    static void processAll(const std::vector<PointerState>& pointers, Vec2 primary);
    // The topmost graphic under a screen point that catches the pointer, or nullptr.
    static Graphic* raycast(Vec2 screen);
    // Every graphic that catches the pointer, topmost first, the canvases laid out.
    static std::vector<Graphic*> raycastTargets();
    // Presses and releases `target` as a tap on it would, through the same down, up and click
    // handlers (keyboard and gamepad use it to press the focused button).
    static void submit(GameObject& target);
    // The pointer is over a graphic that catches it (game code ignores such touches).
    static bool isPointerOverUi();
    // Forgets the pointer state (a released pointer, nothing hovered).
    static void reset();
    // Makes sure the canvases are laid out and receive the pointer every frame.
    static void installFrameHooks();
};

} // namespace engine

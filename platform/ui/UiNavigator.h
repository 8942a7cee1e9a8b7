#pragma once
// Keyboard and gamepad control of the UI. Each frame (in the Input phase, after the pointer) it
// finds the screen on top: the last screen (FocusScope) in draw order that has a button the
// player can press, where a button counts only when it is active, interactable, visible and
// not covered by anything that takes the pointer (so a modal window hides the buttons under
// it). On that screen:
// - arrows, WASD, the d-pad and the left stick move the focus to the nearest button in that
//   direction (by screen rectangle);
// - Space, Enter and the gamepad's A press the focused button through the pointer's click path;
// - Escape and the gamepad's B press the screen's cancel button, where it has one.
// The focus (UiFocus) goes to the screen's default button when the screen comes on top (in the
// same frame) and never stays on a button that can no longer be pressed: the nearest one to it
// takes over. Without a screen on top (the fight)
// nothing is focused and the keys are left to the game. A key or button the player was using in
// the fight when a screen came on top over it (held, or pressed in the last half second: a punch
// hammered as the last enemy falls) does not act on that screen until it has been left alone
// for 0.3 s. The
// focus frame is drawn only for a player on keys or a gamepad: any of their keys or buttons
// shows it, a tap or click hides it.
#include "platform/core/Math.h"
#include "platform/core/Screen.h"

#include <vector>

namespace engine {

class Button;
class FocusScope;

class UiNavigator {
  public:
    enum class Direction { Up, Down, Left, Right };
    struct Candidate {
        Button* button = nullptr;
        ScreenRect rect;
    };

    // One frame of keyboard and gamepad input (the frame hook calls it).
    static void process();
    // Finds the screen on top (nullptr: none) and its buttons, and keeps the focus on one of
    // them: the one focused before, else the screen's starting focus (the frame hook calls it
    // again after the frame's updates).
    static FocusScope* refresh(std::vector<Candidate>& among);
    // The screen on top, or nullptr (none has a button that can be pressed).
    static FocusScope* topScope();
    // The screen on top as this frame's key handling found it (before the keys acted), or nullptr.
    static FocusScope* onTop();
    // Escape or B pressed a screen's cancel button this frame.
    static bool cancelledThisFrame();
    // The buttons of `scope` the player can press now, in draw order, with their rectangles.
    static std::vector<Candidate> candidates(const FocusScope& scope);
    // The candidate nearest to `from` in `direction`, or nullptr when none lies that way.
    static Button* nearest(const ScreenRect& from, Direction direction, const std::vector<Candidate>& among);

    // Forgets the focus and what each screen had focused.
    static void reset();
    // Runs process() in the Input phase of every frame (UiEvents installs it with its own hooks).
    static void installFrameHook();
};

} // namespace engine

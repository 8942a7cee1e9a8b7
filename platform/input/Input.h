#pragma once
// What the game reads of the player's hands: the virtual buttons "Fire1" and "Fire3" (pressed,
// held, released this frame), the primary pointer (mouse or first touch) and a move direction
// from the keyboard or a gamepad stick. The app feeds raw events in; so do tests and the
// on-screen buttons. Edges ("down"/"up" this frame) are computed at the start of each frame.
// Every finger on a touch screen is a pointer of its own for the UI canvas; the first finger
// down is also the primary pointer.
#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// New keys and buttons go last: recorded replays keep them by number.
enum class Key {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    J,
    Space,
    LeftShift,
    RightShift,
    Escape,
    F11,
    Enter,
    K,
    // The keyboard halves of versus (PlayerInput): F, G, R beside WASD; L, O beside K.
    F,
    G,
    R,
    L,
    O,
    Count
};
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// One pointer as the UI canvas sees it: the mouse (id 0) or a finger (ids from 1, the lowest
// free one when the finger touches down). A lifted finger is reported once, released.
struct PointerState {
    int id = 0;
    Vec2 position{0.f}; // pixels, origin at the bottom left
    bool held = false;
};

class Input {
  public:
    // --- read by the game ---
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    // Pointer button 0 is the primary pointer (left mouse button or the first touch).
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    // Pixels, origin at the bottom left of the screen.
    static Vec2 mousePosition();
    // Every pointer this frame: the mouse while no finger is down, else each finger.
    static std::vector<PointerState> pointers();
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    // Gamepad 0 is every gamepad together (the single player's); 1 to kGamepads, one of them.
    static constexpr int kGamepads = 4;
    static bool getGamepadButton(GamepadButton button, int pad = 0);
    static bool getGamepadButtonDown(GamepadButton button, int pad = 0);
    // A gamepad's left stick alone, each axis in [-1, 1] (y up).
    static Vec2 gamepadStick(int pad = 0);
    // Keyboard (WASD/arrows), the gamepad's d-pad and left stick combined, each axis in [-1, 1].
    static Vec2 moveAxis();

    // --- fed by the app, tests and on-screen controls ---
    static void feedKey(Key key, bool down);
    static void feedPointerPosition(Vec2 pixels);
    static void feedPointerButton(int button, bool down);
    // A finger (the device's id for it) touching down, moving (down = true) or lifting.
    static void feedTouch(std::int64_t finger, Vec2 pixels, bool down);
    // `pad` 1 to kGamepads names the gamepad (it also feeds gamepad 0); 0 feeds gamepad 0 alone.
    static void feedGamepadButton(GamepadButton button, bool down, int pad = 0);
    // Left stick, each axis in [-1, 1] (y up).
    static void feedGamepadStick(Vec2 stick, int pad = 0);
    // An on-screen button holding a virtual button ("Fire1", "Fire3").
    static void setScreenButton(std::string_view name, bool held);
    // Moves this frame's raw state into the readable state (the app calls it once per frame,
    // through the Input phase of the frame loop).
    static void beginFrame();
    // Everything released and centred (tests, focus loss).
    static void clear();
    // Runs beginFrame at the start of every frame of the world (the Input phase). The app calls
    // it once; calling again does nothing. Tests that drive input by hand call beginFrame instead.
    static void installFrameHook();
};

} // namespace engine

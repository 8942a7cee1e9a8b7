#pragma once
// One thing the player's devices or the window system told the game between two frames: a key,
// the pointer moving or pressing, a gamepad button or stick, the window gaining or losing focus,
// the screen changing size. The window turns its events into these; the app applies them before
// the frame that consumes them, and a recording keeps them so that a replay can apply them again.
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <cstdint>

namespace engine {

struct DeviceEvent {
    enum class Kind : std::uint8_t {
        Key,           // code = Key, down
        PointerMove,   // x, y in screen pixels
        PointerButton, // code = pointer button, down
        PadButton,     // code = GamepadButton + 16 x gamepad (1 to Input::kGamepads; 0 for none), down
        PadStick,      // x, y in [-1, 1]
        Focus,         // down = focus gained
        Resize,        // x, y = the screen's width and height in pixels, dpi, scale and safe-area insets
        Touch,         // code = finger slot, down = touching, x, y in screen pixels
        PadStickOf,    // code = gamepad (1 to Input::kGamepads), x, y in [-1, 1]
        Count
    };
    Kind kind = Kind::Key;
    std::uint8_t code = 0;
    bool down = false;
    float x = 0, y = 0;
    float dpi = 0;
    // Resize only: pixels per point and the safe area's insets in pixels. A scale of 0 (an event
    // of an older replay, which kept neither) leaves both as they were.
    float scale = 0;
    ScreenInsets insets{};

    bool operator==(const DeviceEvent&) const = default;

    static DeviceEvent key(Key k, bool down) { return {Kind::Key, static_cast<std::uint8_t>(k), down}; }
    static DeviceEvent pointerMove(Vec2 p) { return {Kind::PointerMove, 0, false, p.x, p.y}; }
    static DeviceEvent pointerButton(int button, bool down) {
        return {Kind::PointerButton, static_cast<std::uint8_t>(button), down};
    }
    static constexpr int kPadShift = 4; // the gamepad's number sits above the button's in `code`
    static DeviceEvent padButton(GamepadButton b, bool down, int pad = 0) {
        return {Kind::PadButton, static_cast<std::uint8_t>(static_cast<int>(b) | (pad << kPadShift)), down};
    }
    static DeviceEvent padStick(Vec2 s, int pad = 0) {
        if (pad == 0) return {Kind::PadStick, 0, false, s.x, s.y};
        return {Kind::PadStickOf, static_cast<std::uint8_t>(pad), false, s.x, s.y};
    }
    GamepadButton padButtonCode() const { return static_cast<GamepadButton>(code & ((1 << kPadShift) - 1)); }
    int padNumber() const { return kind == Kind::PadStickOf ? code : code >> kPadShift; }
    static DeviceEvent touch(int slot, Vec2 p, bool touching) {
        return {Kind::Touch, static_cast<std::uint8_t>(slot), touching, p.x, p.y};
    }
    static DeviceEvent focus(bool gained) { return {Kind::Focus, 0, gained}; }
    static DeviceEvent resize(int width, int height, float dpi, float scale = 0, ScreenInsets insets = {}) {
        return {Kind::Resize, 0,     false, static_cast<float>(width), static_cast<float>(height),
                dpi,          scale, insets};
    }
    // A key, the pointer, a touch or a gamepad: what the players do, as against the window's own
    // news (focus, size).
    bool fromPlayer() const { return kind != Kind::Focus && kind != Kind::Resize && kind != Kind::Count; }
    // A key, a button or a finger went down.
    bool isPress() const {
        return down && (kind == Kind::Key || kind == Kind::PointerButton || kind == Kind::PadButton ||
                        kind == Kind::Touch);
    }
};

// Hands a player's event (fromPlayer) to Input; false, and nothing done, for any other.
bool feedInput(const DeviceEvent& e);

} // namespace engine

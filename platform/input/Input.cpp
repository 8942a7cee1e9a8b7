#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// One on/off control. Raw state is what the devices said since the last frame; the readable
// state is frozen by beginFrame. A press and release between two frames still counts as a
// press this frame and a release the next one.
struct Control {
    bool raw = false;          // held right now, as the device says
    bool pressedSince = false; // went down since the last beginFrame
    bool held = false;         // readable: held this frame
    bool previous = false;     // readable: held last frame

    void feed(bool down) {
        if (down && !raw) pressedSince = true;
        raw = down;
    }
    void advance() {
        previous = held;
        held = raw || pressedSince;
        pressedSince = false;
    }
    bool down() const { return held && !previous; }
    bool up() const { return !held && previous; }
};

constexpr int kPointerButtons = 3;

// A finger on the screen, from its touch down until the frame after it lifted.
struct Touch {
    std::int64_t finger = 0;
    int id = 0;
    bool primary = false; // the first finger down: it also drives the primary pointer
    Vec2 raw{0.f}, position{0.f};
    Control contact;
};

struct State {
    std::array<Control, static_cast<std::size_t>(Key::Count)> keys;
    std::array<Control, static_cast<std::size_t>(GamepadButton::Count)> pad;
    // Each gamepad on its own (index pad - 1), for the players of versus.
    std::array<std::array<Control, static_cast<std::size_t>(GamepadButton::Count)>, Input::kGamepads> pads;
    std::array<Vec2, Input::kGamepads> rawSticks{}, sticks{};
    std::array<Control, kPointerButtons> pointer;
    Control screenFire1, screenFire3;
    Control fire1, fire3; // the virtual buttons, combined from every source
    Vec2 rawPointer{0, 0}, pointerPosition{0, 0};
    Vec2 rawStick{0, 0}, stick{0, 0};
    std::vector<Touch> touches; // in touch-down order
    std::set<std::string, std::less<>> unknownButtonsReported;
};

State& state() {
    return Engine::current().get<State>();
}

Control& key(Key k) {
    return state().keys[static_cast<std::size_t>(k)];
}
Control& padButton(GamepadButton b) {
    return state().pad[static_cast<std::size_t>(b)];
}
bool validPadIndex(int pad) {
    return pad >= 1 && pad <= Input::kGamepads;
}
Control& padButton(GamepadButton b, int pad) {
    if (!validPadIndex(pad)) return padButton(b);
    return state().pads[static_cast<std::size_t>(pad - 1)][static_cast<std::size_t>(b)];
}

bool anyRaw(std::initializer_list<const Control*> sources) {
    for (const Control* c : sources)
        if (c->raw) return true;
    return false;
}
bool anyPressedSince(std::initializer_list<const Control*> sources) {
    for (const Control* c : sources)
        if (c->pressedSince) return true;
    return false;
}

// Folds the sources of a virtual button into it before the sources advance.
void combine(Control& button, std::initializer_list<const Control*> sources) {
    button.raw = anyRaw(sources);
    button.pressedSince = anyPressedSince(sources);
    button.advance();
}

// The virtual button by name; unknown names are reported once each and read as released.
const Control* virtualButton(std::string_view name) {
    State& s = state();
    if (name == "Fire1") return &s.fire1;
    if (name == "Fire3") return &s.fire3;
    if (s.unknownButtonsReported.insert(std::string(name)).second)
        log::warning("Input button '" + std::string(name) + "' is not set up");
    return nullptr;
}

Control* pointerButton(int button) {
    if (button < 0 || button >= kPointerButtons) return nullptr;
    return &state().pointer[static_cast<std::size_t>(button)];
}

float axis(bool negative, bool positive) {
    return (positive ? 1.f : 0.f) - (negative ? 1.f : 0.f);
}

Vec2 clampLength(Vec2 v) {
    float len = glm::length(v);
    return len > 1.f ? v / len : v;
}

bool validKey(Key k) {
    return static_cast<int>(k) >= 0 && k < Key::Count;
}
bool validPad(GamepadButton b) {
    return static_cast<int>(b) >= 0 && b < GamepadButton::Count;
}

} // namespace

bool Input::getButton(std::string_view name) {
    const Control* c = virtualButton(name);
    return c && c->held;
}
bool Input::getButtonDown(std::string_view name) {
    const Control* c = virtualButton(name);
    return c && c->down();
}
bool Input::getButtonUp(std::string_view name) {
    const Control* c = virtualButton(name);
    return c && c->up();
}

bool Input::getMouseButton(int button) {
    const Control* c = pointerButton(button);
    return c && c->held;
}
bool Input::getMouseButtonDown(int button) {
    const Control* c = pointerButton(button);
    return c && c->down();
}
bool Input::getMouseButtonUp(int button) {
    const Control* c = pointerButton(button);
    return c && c->up();
}
Vec2 Input::mousePosition() {
    return state().pointerPosition;
}

bool Input::getKey(Key k) {
    return validKey(k) && key(k).held;
}
bool Input::getKeyDown(Key k) {
    return validKey(k) && key(k).down();
}

bool Input::getGamepadButton(GamepadButton b, int pad) {
    return validPad(b) && padButton(b, pad).held;
}
bool Input::getGamepadButtonDown(GamepadButton b, int pad) {
    return validPad(b) && padButton(b, pad).down();
}
Vec2 Input::gamepadStick(int pad) {
    return validPadIndex(pad) ? state().sticks[static_cast<std::size_t>(pad - 1)] : state().stick;
}

Vec2 Input::moveAxis() {
    const bool left = key(Key::A).held || key(Key::Left).held || padButton(GamepadButton::DpadLeft).held;
    const bool right = key(Key::D).held || key(Key::Right).held || padButton(GamepadButton::DpadRight).held;
    const bool down = key(Key::S).held || key(Key::Down).held || padButton(GamepadButton::DpadDown).held;
    const bool up = key(Key::W).held || key(Key::Up).held || padButton(GamepadButton::DpadUp).held;
    Vec2 keyboard{axis(left, right), axis(down, up)};
    return clampLength(clampLength(keyboard) + state().stick);
}

void Input::feedKey(Key k, bool down) {
    if (validKey(k)) key(k).feed(down);
}
void Input::feedPointerPosition(Vec2 pixels) {
    state().rawPointer = pixels;
}
void Input::feedPointerButton(int button, bool down) {
    if (Control* c = pointerButton(button)) c->feed(down);
}
void Input::feedTouch(std::int64_t finger, Vec2 pixels, bool down) {
    State& s = state();
    Touch* touch = nullptr;
    for (Touch& t : s.touches)
        if (t.finger == finger && t.contact.raw) touch = &t;
    if (!touch) {
        if (!down) return; // a lift of a finger we never saw touch down
        int id = 1;
        while (std::any_of(s.touches.begin(), s.touches.end(), [id](const Touch& t) { return t.id == id; }))
            ++id;
        const bool anyDown =
            std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.contact.raw; });
        s.touches.push_back(Touch{finger, id, !anyDown, pixels, pixels, {}});
        touch = &s.touches.back();
    }
    touch->raw = pixels;
    touch->contact.feed(down);
    if (touch->primary) {
        s.rawPointer = pixels;
        s.pointer[0].feed(down);
    }
}
void Input::feedGamepadButton(GamepadButton b, bool down, int pad) {
    if (!validPad(b)) return;
    padButton(b).feed(down);
    if (validPadIndex(pad)) padButton(b, pad).feed(down);
}
void Input::feedGamepadStick(Vec2 stick, int pad) {
    if (!(std::isfinite(stick.x) && std::isfinite(stick.y))) stick = {0, 0};
    stick = glm::clamp(stick, Vec2(-1.f), Vec2(1.f));
    state().rawStick = stick;
    if (validPadIndex(pad)) state().rawSticks[static_cast<std::size_t>(pad - 1)] = stick;
}
void Input::setScreenButton(std::string_view name, bool held) {
    State& s = state();
    if (name == "Fire1")
        s.screenFire1.feed(held);
    else if (name == "Fire3")
        s.screenFire3.feed(held);
    else
        virtualButton(name); // reports the unknown name
}

void Input::beginFrame() {
    State& s = state();
    combine(s.fire1, {&key(Key::J), &key(Key::Space), &padButton(GamepadButton::A), &s.screenFire1});
    combine(s.fire3, {&key(Key::LeftShift), &key(Key::RightShift), &padButton(GamepadButton::RightShoulder),
                      &s.screenFire3});
    for (Control& c : s.keys)
        c.advance();
    for (Control& c : s.pad)
        c.advance();
    for (auto& pad : s.pads)
        for (Control& c : pad)
            c.advance();
    s.sticks = s.rawSticks;
    for (Control& c : s.pointer)
        c.advance();
    s.screenFire1.advance();
    s.screenFire3.advance();
    s.pointerPosition = s.rawPointer;
    s.stick = s.rawStick;
    // Fingers lifted before the last frame are gone; the others take this frame's state.
    std::erase_if(s.touches, [](const Touch& t) {
        return !t.contact.raw && !t.contact.pressedSince && !t.contact.held;
    });
    for (Touch& t : s.touches) {
        t.contact.advance();
        t.position = t.raw;
    }
    PlayerInput::beginFrame();
}

std::vector<PointerState> Input::pointers() {
    const State& s = state();
    std::vector<PointerState> out;
    if (s.touches.empty()) {
        out.push_back({0, s.pointerPosition, s.pointer[0].held});
        return out;
    }
    for (const Touch& t : s.touches)
        out.push_back({t.id, t.position, t.contact.held});
    return out;
}

void Input::clear() {
    State& s = state();
    auto reported = std::move(s.unknownButtonsReported);
    s = State{};
    s.unknownButtonsReported = std::move(reported);
    PlayerInput::clearHeld();
}

namespace {
// Whether this engine's world calls us yet (its phase hooks outlive a reset).
struct HooksInstalled {
    bool yes = false;
};
} // namespace

void Input::installFrameHook() {
    bool& installed = Engine::current().get<HooksInstalled>().yes;
    if (installed) return;
    installed = true;
    World::current().hook(FramePhase::Input).subscribe([] { beginFrame(); });
}

} // namespace engine

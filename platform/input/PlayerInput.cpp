/*
 * Turns what each seat's device holds into a move direction and button edges, once per frame.
 * Keyboard halves and gamepads are read from Input's frozen state, so beginFrame must run after
 * Input has advanced its controls; touch and bot seats replay what feed last stored. Both routes
 * meet in FedHands, which beginFrame compares with the previous frame's buttons to find presses
 * and releases. The seats live in the current Engine.
 */
#include "platform/input/PlayerInput.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

struct FedHands {
    Vec2 move{0.f};
    bool punch = false, run = false, skill = false;
};

struct Seat {
    JoinDevice device;
    FedHands fed; // a bot's or a touch cluster's hands
    SeatControls controls;
};

struct Seats {
    std::array<Seat, PlayerInput::kSeats> seats;
};

Seats& seats() {
    return Engine::current().get<Seats>();
}

bool validSeat(int seat) {
    return seat >= 0 && seat < PlayerInput::kSeats;
}

float axis(bool negative, bool positive) {
    return (positive ? 1.f : 0.f) - (negative ? 1.f : 0.f);
}

Vec2 clampLength(Vec2 v) {
    float len = glm::length(v);
    return len > 1.f ? v / len : v;
}

struct HalfKeys {
    Key up, left, down, right, punch, run, skill;
};
constexpr HalfKeys kLeftHalf{Key::W, Key::A, Key::S, Key::D, Key::F, Key::G, Key::R};
constexpr HalfKeys kRightHalf{Key::Up, Key::Left, Key::Down, Key::Right, Key::K, Key::L, Key::O};

FedHands readKeys(const HalfKeys& k) {
    FedHands h;
    // Opposite keys cancel to 0, and a diagonal such as W with D goes from (1, 1) to about (0.71,
    // 0.71), so it is no faster than a straight move.
    h.move = clampLength({axis(Input::getKey(k.left), Input::getKey(k.right)),
                          axis(Input::getKey(k.down), Input::getKey(k.up))});
    h.punch = Input::getKey(k.punch);
    h.run = Input::getKey(k.run);
    h.skill = Input::getKey(k.skill);
    return h;
}

FedHands readPad(int pad) {
    using B = GamepadButton;
    auto held = [pad](B b) { return Input::getGamepadButton(b, pad); };
    FedHands h;
    Vec2 dpad{axis(held(B::DpadLeft), held(B::DpadRight)), axis(held(B::DpadDown), held(B::DpadUp))};
    // The d-pad is limited on its own and the sum again: right with up gives (0.71, 0.71), a stick
    // at (1, 0) makes it (1.71, 0.71), and the result is about (0.92, 0.38).
    h.move = clampLength(clampLength(dpad) + Input::gamepadStick(pad));
    h.punch = held(B::A) || held(B::B);
    h.run = held(B::RightShoulder) || held(B::LeftShoulder);
    h.skill = held(B::X) || held(B::Y);
    return h;
}

FedHands readSeat(const Seat& s) {
    switch (s.device.device) {
    case SeatDevice::KeyboardLeft:
        return readKeys(kLeftHalf);
    case SeatDevice::KeyboardRight:
        return readKeys(kRightHalf);
    case SeatDevice::Gamepad:
        return readPad(s.device.gamepad);
    case SeatDevice::Touch:
    case SeatDevice::Bot:
        return s.fed;
    case SeatDevice::None:
        break;
    }
    return {};
}

void advance(SeatButton& b, bool held) {
    // Both edges compare with the held value of the previous frame, so held must be overwritten
    // last.
    b.down = held && !b.held;
    b.up = !held && b.held;
    b.held = held;
}

} // namespace

void PlayerInput::assign(int seat, JoinDevice device) {
    if (!validSeat(seat)) return;
    Seat& s = seats().seats[static_cast<std::size_t>(seat)];
    // Wiping the seat drops the old device's feed and buttons without a release edge; a button
    // already held on the new device counts as a press at the next beginFrame.
    s = Seat{};
    s.device = device;
}

JoinDevice PlayerInput::device(int seat) {
    return validSeat(seat) ? seats().seats[static_cast<std::size_t>(seat)].device : JoinDevice{};
}

int PlayerInput::seatOf(JoinDevice device) {
    for (int i = 0; i < kSeats; ++i)
        if (seats().seats[static_cast<std::size_t>(i)].device == device && device.device != SeatDevice::None)
            return i;
    return -1;
}

const SeatControls& PlayerInput::controls(int seat) {
    static const SeatControls idle;
    return validSeat(seat) ? seats().seats[static_cast<std::size_t>(seat)].controls : idle;
}

void PlayerInput::feed(int seat, Vec2 move, bool punch, bool run, bool skill) {
    if (!validSeat(seat)) return;
    if (!(std::isfinite(move.x) && std::isfinite(move.y))) move = {0, 0};
    // Replaces the whole previous feed and stays in force until the next one, a reassignment or a
    // clear, so only the last call before a frame counts.
    seats().seats[static_cast<std::size_t>(seat)].fed = {clampLength(move), punch, run, skill};
}

std::vector<JoinDevice> PlayerInput::punchPresses() {
    std::vector<JoinDevice> out;
    if (Input::getKeyDown(kLeftHalf.punch)) out.push_back({SeatDevice::KeyboardLeft, 0});
    if (Input::getKeyDown(kRightHalf.punch)) out.push_back({SeatDevice::KeyboardRight, 0});
    // Starts at 1 because pad 0 merges the gamepads and could not tell which one pressed.
    for (int pad = 1; pad <= Input::kGamepads; ++pad)
        if (Input::getGamepadButtonDown(GamepadButton::A, pad)) out.push_back({SeatDevice::Gamepad, pad});
    return out;
}

void PlayerInput::beginFrame() {
    for (Seat& s : seats().seats) {
        FedHands h = readSeat(s);
        s.controls.move = h.move;
        advance(s.controls.punch, h.punch);
        advance(s.controls.run, h.run);
        advance(s.controls.skill, h.skill);
    }
}

void PlayerInput::clearHeld() {
    for (Seat& s : seats().seats) {
        s.fed = {};
        s.controls = {};
    }
}

void PlayerInput::reset() {
    seats() = Seats{};
}

} // namespace engine

#pragma once
// The controls of each player when several share one device (versus): a move direction and the
// punch, run and skill buttons of a seat, read from the device the seat is given (a half of the
// keyboard, one gamepad, a touch cluster) or fed by a bot. Input::beginFrame freezes them once a
// frame, with the same press and release edges as the single player's virtual buttons.
//
//   device          move      punch   run     skill
//   left keyboard   W A S D   F       G       R
//   right keyboard  arrows    K       L       O
//   gamepad         stick/pad A       RB      X      (B also punches, Y also uses the skill)
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class SeatDevice : std::uint8_t { None, KeyboardLeft, KeyboardRight, Gamepad, Touch, Bot };

struct SeatButton {
    bool held = false; // held this frame
    bool down = false; // went down this frame
    bool up = false;   // was let go this frame
};

struct SeatControls {
    Vec2 move{0.f}; // each axis in [-1, 1], y away from the camera; at most 1 long
    SeatButton punch, run, skill;
};

// A device a player can join with: the keyboard halves, gamepad 1 to Input::kGamepads.
struct JoinDevice {
    SeatDevice device = SeatDevice::None;
    int gamepad = 0;
    bool operator==(const JoinDevice&) const = default;
};

class PlayerInput {
  public:
    static constexpr int kSeats = 4;

    // Gives `seat` to a device (gamepad: 1 to Input::kGamepads); None frees it.
    static void assign(int seat, JoinDevice device);
    static JoinDevice device(int seat);
    // The seat a device plays, or -1.
    static int seatOf(JoinDevice device);
    // The seat's controls this frame (an unknown seat reads as idle).
    static const SeatControls& controls(int seat);
    // What a bot or an on-screen cluster holds on its seat; read at the next frame.
    static void feed(int seat, Vec2 move, bool punch, bool run, bool skill);
    // The devices whose punch (their join button) went down this frame: the keyboard halves and
    // every gamepad, seated or not.
    static std::vector<JoinDevice> punchPresses();

    // Called by Input::beginFrame after the devices' state is frozen.
    static void beginFrame();
    // Every seat let go (focus loss); the seats keep their devices.
    static void clearHeld();
    // Every seat freed and let go.
    static void reset();
};

} // namespace engine

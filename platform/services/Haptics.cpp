/*
 * Turns a pulse request into one of two fixed gamepad rumbles. Pulses stop early when the switch
 * is off, and end up in the debug log when headless or when no pad takes the rumble. The switch
 * and the opened pad are kept per engine, so one pad handle is reused between pulses.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceMode.h"

#include <SDL.h>

namespace engine {
namespace {

struct Rumble {
    Uint16 low, high, milliseconds;
};
constexpr Rumble kMedium{0x5000, 0x7000, 45};
constexpr Rumble kHeavy{0xC000, 0xFFFF, 110};

struct State {
    bool enabled = true;
    bool sdlReady = false;
    SDL_GameController* pad = nullptr;
};
State& state() {
    return Engine::current().get<State>();
}

// The first connected gamepad, opened on first use; none when SDL's controller support is missing.
SDL_GameController* gamepad() {
    State& s = state();
    if (!s.sdlReady) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        s.sdlReady = true;
    }
    // An unplugged pad is closed before the search, so another one can take over at the next
    // pulse.
    if (s.pad && SDL_GameControllerGetAttached(s.pad)) return s.pad;
    if (s.pad) SDL_GameControllerClose(s.pad);
    s.pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if ((s.pad = SDL_GameControllerOpen(i))) break;
    }
    return s.pad;
}

} // namespace

bool Haptics::enabled() {
    return state().enabled;
}

void Haptics::setEnabled(bool enabled) {
    state().enabled = enabled;
}

void Haptics::pulse(Pulse strength) {
    if (!state().enabled) return;
    const Rumble& r = strength == Pulse::Heavy ? kHeavy : kMedium;
    if (!services::headless()) {
        // SDL returns 0 for a rumble it accepted; a pad without rumble falls through to the log.
        if (SDL_GameController* pad = gamepad();
            pad && SDL_GameControllerRumble(pad, r.low, r.high, r.milliseconds) == 0)
            return;
    }
    log::debug(strength == Pulse::Heavy ? "Haptic pulse: heavy" : "Haptic pulse: medium");
}

} // namespace engine

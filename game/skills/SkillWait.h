#pragma once
// Skill durations are waited in real time: d seconds is d x 1000 milliseconds taken to the nearest
// whole millisecond (halves to the even neighbour), unaffected by slow motion or a paused game.
#include "platform/scene/Coroutine.h"

#include <cmath>

inline int skillMilliseconds(float seconds) {
    return static_cast<int>(std::nearbyint(static_cast<double>(seconds) * 1000.0)); // ties to even
}

inline auto waitSkillSeconds(float seconds) {
    return engine::waitMilliseconds(skillMilliseconds(seconds));
}

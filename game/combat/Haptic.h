#pragma once
#include "platform/core/Engine.h"

// Haptic pulses of the fight: medium on a landed player hit, heavy when the player is hit.
class Haptic {
  public:
    static void medium();
    static void heavy();
    // Counters of the pulses sent (tests).
    static inline engine::PerEngine<int> mediumCount{0}, heavyCount{0};
};

/*
 * Counts each pulse, then passes it to the engine's haptics service.
 */
#include "game/combat/Haptic.h"

#include "platform/services/Haptics.h"

void Haptic::medium() {
    ++mediumCount;
    engine::Haptics::medium();
}

void Haptic::heavy() {
    ++heavyCount;
    engine::Haptics::heavy();
}

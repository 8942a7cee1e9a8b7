#pragma once
// What a fight tells the rest of the game about the player's deeds: knock-offs, landed hits,
// skills used and how each level ended. The fight raises these; the daily tasks, the trophy
// road and the stats listen. Raised on the main thread, in the frame the deed happens.
#include "platform/core/Event.h"

struct FightReport {
    // An enemy left the arena for good and was paid for.
    static inline engine::Event<> enemyKnockedOff;
    // The player's hit landed on an enemy; true for a kick (a leg struck).
    static inline engine::Event<bool> hitLanded;
    // The player's skill started.
    static inline engine::Event<> skillUsed;
    // A level ended: won or not, and whether the player fell off at any time during it.
    static inline engine::Event<bool, bool> levelEnded;
};

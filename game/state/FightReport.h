#pragma once
// What a fight tells the rest of the game about the player's deeds: knock-offs, landed hits,
// skills used and how each level ended. The fight raises these; the daily tasks, the trophy
// road and the stats listen. Raised on the main thread, in the frame the deed happens.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

struct FightReport {
    // An enemy left the arena for good and was paid for.
    static inline engine::EngineEvent<> enemyKnockedOff;
    // The player's hit landed on an enemy; true for a kick (a leg struck).
    static inline engine::EngineEvent<bool> hitLanded;
    // The player's skill started.
    static inline engine::EngineEvent<> skillUsed;
    // A level ended: won or not, and whether the player fell off at any time during it.
    static inline engine::EngineEvent<bool, bool> levelEnded;
};

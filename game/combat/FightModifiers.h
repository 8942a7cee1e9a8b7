#pragma once
#include "platform/core/Engine.h"

// How running skills change the fight: the skills set and clear these, the hit reactions, the
// limbs and the enemies read them. One record for each engine; it is cleared whenever a skill
// controller opens or closes, so a fight without skills reads it all cleared.
struct FightModifiers {
    bool noDamage = false;      // hits on the player are ignored
    bool useOneShot = false;    // the next landed hit adds 600 and clears the flag
    bool alwaysAttack = false;  // the player's limbs always count as attacking
    bool dance = false;         // every living enemy dances
    bool zeroGPunch = false;    // struck enemies lose gravity for 5 s
    bool powerUp = false;       // landed hits add 100
    bool boxerSkill = false;    // landed hits add 400
    float additionalAttack = 0; // added to the knock-back of landed hits

    // The fight's record.
    static FightModifiers& current() { return engine::Engine::current().get<FightModifiers>(); }
    void clear() { *this = FightModifiers{}; }
};

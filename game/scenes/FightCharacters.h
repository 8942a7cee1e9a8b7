#pragma once
// Builds the fighters of the game scene on the shared fighter template, with the game's
// components wired: the player and the level's characters.
#include "game/flow/GameContent.h"
#include "platform/core/Math.h"
#include "platform/scene/Prefab.h"

class Redirector;
namespace engine {
class Transform;
}

namespace scenes {

struct FightEffects {
    engine::Prefab hit;       // spark at a hit point
    engine::Prefab money;     // coins where an enemy is removed
    engine::Prefab explosion; // a barrel blowing up: fire, smoke and flying staves
};

// The player's fighter at `position`, reading the stick from `joystickHandle`.
Redirector& createPlayer(engine::Vec3 position, engine::Transform* joystickHandle,
                         const FightEffects& effects, const Tuning::Fighter& tuning);
// A versus player's fighter (seat 0 to 3), driven by the seat's controls and fighting every other
// fighter tagged "Player". It does not become FighterController::Main.
Redirector& createVersusFighter(int seat, engine::Vec3 position, float yawDegrees,
                                const FightEffects& effects, const Tuning::Fighter& tuning);
// One character of a level under `parent`; team mates are built the same way (the level marks them).
Redirector& createLevelCharacter(const EnemyDef& def, const std::string& name, engine::Transform& parent,
                                 const FightEffects& effects);
// The hit sparks, coin bursts and barrel blasts of a fight.
FightEffects fightEffects();
// Every content file a fight needs, checked before anything is built; false when one is bad
// (it has been logged).
bool fightContentLoaded();
// The physics layers of the fight: which of the fighters' bodies and bones meet.
void setUpFightLayers();
// The layers that count as floor.
int floorMask();

inline constexpr int kFloorLayer = 0;
inline constexpr int kCustomFloorLayer = 8;

} // namespace scenes

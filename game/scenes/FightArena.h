#pragma once
// The arena of the game scene: the two platforms with their bodies, and the levels of the
// content list (each filled with its characters and props when it is first played).
#include "game/flow/ArenaLook.h"
#include "game/flow/GameContent.h"
#include "game/scenes/FightCharacters.h"

class Level;
class LevelManager;

namespace scenes {

// Both platforms, wired into the level manager (midPlatform/largePlatform, midBody/largeBody), and
// the arena look that paints them in the current level's theme (its camera is set later).
ArenaLook& buildPlatforms(LevelManager& manager, const Tuning& tuning);
// One inactive level object per content level, in order.
void buildLevels(LevelManager& manager, const std::vector<LevelDef>& defs, const FightEffects& effects);
// The level's floor pieces and props under `go` (the punch tutorial's trigger left out where
// `level` is none).
void addFloorAndProps(engine::GameObject& go, Level* level, const LevelDef& def, const FightEffects& effects);
// A versus arena: the level's platform (mid or large) with its floor pieces and props, no
// characters, painted in the level's theme.
ArenaLook& buildVersusArena(const LevelDef& def, const Tuning& tuning, const FightEffects& effects);
// The level's characters, teams and props (run when the level is first played).
void populateLevel(Level& level, const LevelDef& def, const FightEffects& effects);

} // namespace scenes

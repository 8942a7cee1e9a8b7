#pragma once
// What every layer of the game reads about the running session and the flow and the menu set:
// whether a fight is on and which skin the player wears. Lives for the process.
#include "game/state/GameTypes.h"
#include "platform/core/Engine.h"

#include <cstdint>

struct Session {
    // Menu or Game; the level manager sets it when a scene opens, the menu's play flow switches it.
    static inline engine::PerEngine<GameState> gameState{GameState::Menu};
    // The skin the menu shows and the fight wears: the menu's choice while a menu is open, else 0.
    static inline engine::PerEngine<std::int32_t> skinId{0};
};

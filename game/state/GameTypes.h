#pragma once
// The enumerations the whole game shares.
#include <cstdint>
#include <string_view>

enum class GameState : std::int32_t { Menu = 0, Game = 1 };

enum class LevelType : std::int32_t { Simple = 0, EverythingToEverything = 1, Command = 2 };

// What a rewarded advertisement is being shown for; the value name is also the placement name.
enum class RewardWait : std::int32_t {
    Punch = 0,
    Revive = 1,
    Unlock = 2,
    xMoney = 3,
    Skill = 4,
    PowerUpgrade = 5,
    DefenceUpgrade = 6
};

std::string_view toString(RewardWait wait);

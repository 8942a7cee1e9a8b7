#pragma once
// One authored arena set-up: enemy characters in teams and the rules of whom each attacks. Stays
// inactive until the level manager starts it; while active it removes every enemy that falls off
// the arena, pays for it, and declares the level won when no opponent is left.
#include "game/state/GameTypes.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

class Redirector;

// One team: the roots of its characters.
struct EnemiesCommand {
    std::vector<engine::Ref<Redirector>> controllers;
};

class Level : public engine::Component {
  public:
    // --- set by the scene builder ---
    std::vector<EnemiesCommand> enemiesControls;
    std::vector<engine::Ref<engine::Transform>> enemies;
    bool isLarge = false;
    bool isCustomCollision = false;
    LevelType type = LevelType::Simple;
    std::int32_t playerCommandId = 0;
    std::int32_t moneyPerKill = 10;
    engine::Event<> OnLevelLoaded;
    bool isBossLevel = false;
    bool awakeInit = false;
    std::string theme = "meadow"; // the arena look while this level is played

    // Builds the level's characters and props the first time it is played (the scene builder
    // sets it, so that only the level being played carries bodies).
    std::function<void(Level&)> populate;
    void ensurePopulated();

    // --- run-time state ---
    bool hasInit = false;
    std::int32_t moneyPlaced = 0;

    const std::vector<engine::Ref<engine::Transform>>& EnemiesTransforms() const { return enemies; }
    std::int32_t PlayerCommandId() const { return playerCommandId; }

    void PreInitCommands();
    void InitEnemies();
    Redirector* GetTarget(Redirector* red);
    Redirector* GetAvailableRandomEnemies(Redirector* red);
    Redirector* GetRandomInCommandEnemies(Redirector* red);
    Redirector* Naruto();
    void KillEnemy(Redirector* red);

    void start() override;
    void update() override;

    // The current level of the scene's level manager, or nullptr.
    static Level* current();
};

#pragma once
// The fight the benchmarks time: the heaviest level with its fighters awake, after two seconds of
// fighting, headless in the real game scene. bench_fight times it natively; the browser build's
// bench page (?bench=fight) times the same frames in WebAssembly.
#include "bench/HeaviestLevel.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

#include <cstdlib>
#include <functional>

namespace bench {

// Selects the heaviest level as shipped, its enemies awake from the start, on the large arena:
// the fight bench_fight times at that level's own fighter count.
inline void selectHeaviestLevel() {
    auto levels = GameContent::levels();
    const int index = heaviestLevel();
    auto& level = levels[static_cast<std::size_t>(index)];
    level.awakeInit = true;
    level.isLarge = true;
    GameContent::set(std::move(levels), GameContent::tuning());
    engine::Prefs::setInt("LevelId", index);
}

// The game scene at the level selectLevel chose, its enemies awake, after two seconds of
// fighting. beforeLoad and afterLoad run around the scene's load (timers hook in there).
inline void startFight(const std::function<void()>& selectLevel, const std::function<void()>& beforeLoad = {},
                       const std::function<void()>& afterLoad = {}) {
    engine::World& world = engine::World::current();
    world.reset();
    engine::log::setConsoleLevel(engine::LogLevel::Warning);
    engine::Prefs::openInMemory();
    engine::Random::seed(3);
    engine::AppOptions::current().autoplay = std::getenv("TF_BENCH_BOT") != nullptr; // the bot plays
    GameContent::ensureLoaded();
    scenes::registerGameScenes();
    selectLevel();
    LevelManager::powerUpRestart = false;
    if (beforeLoad) beforeLoad();
    world.loadSceneNow(scenes::kGameScene);
    if (afterLoad) afterLoad();
    world.runFrames(2);
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
    LevelManager::Main->CurrentLevel()->InitEnemies();
    world.runFrames(120);
}

} // namespace bench

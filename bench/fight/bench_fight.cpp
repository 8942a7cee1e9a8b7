// The heaviest level (ten enemies awake and fighting, and the player) in the real game scene,
// headless: the cost of a whole frame (game logic, animation, ragdolls, physics), and of the bare
// physics step of the same bodies for comparison.
#include "game/combat/FighterController.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

int heaviestLevel() {
    int best = 0, most = -1;
    const auto& levels = GameContent::levels();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (levels[static_cast<std::size_t>(i)].enemyCount() > most) {
            most = levels[static_cast<std::size_t>(i)].enemyCount();
            best = i;
        }
    return best;
}

// The game scene at the heaviest level, its enemies awake, after two seconds of fighting.
void startFight() {
    engine::World& world = engine::World::current();
    world.reset();
    engine::log::setConsoleLevel(engine::LogLevel::Warning);
    engine::Prefs::openInMemory();
    engine::Random::seed(3);
    GameContent::ensureLoaded();
    scenes::registerGameScenes();
    engine::Prefs::setInt("LevelId", heaviestLevel());
    LevelManager::powerUpRestart = false;
    world.loadSceneNow(scenes::kGameScene);
    world.runFrames(2);
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
    LevelManager::Main->CurrentLevel()->InitEnemies();
    world.runFrames(120);
}

void BM_FightFrame(benchmark::State& state) {
    startFight();
    engine::World& world = engine::World::current();
    for (auto _ : state)
        world.tick(1.f / 60.f);
    state.counters["fighters"] = static_cast<double>(LevelManager::Main->CurrentLevel()->enemies.size() + 1);
    world.reset();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The physics engine's own step over the same bodies, without game logic, animation or drive.
void BM_BarePhysicsStep(benchmark::State& state) {
    startFight();
    engine::World& world = engine::World::current();
    for (auto _ : state)
        world.hook(engine::FramePhase::PhysicsStep).invoke();
    world.reset();
}
BENCHMARK(BM_BarePhysicsStep)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();

/*
 * Fills the world's scene table with builder functions under a name and a build index, and gives
 * the state hash a source for the game's own values.
 */
#include "game/scenes/GameScenes.h"
#include "game/scenes/Playground.h"
#include "game/scenes/VersusLobbyScene.h"
#include "game/scenes/VersusScene.h"

#include "game/flow/LevelManager.h"
#include "game/state/Economy.h"
#include "platform/core/StateHash.h"
#include "platform/scene/World.h"

namespace scenes {

namespace {
// The game's part of the state hash: the money and the level counter.
void addGameState(engine::StateHasher& hash) {
    // Both values go in as 32-bit integers in this fixed order, so equal states feed the hash
    // equally.
    hash.add(static_cast<std::int32_t>(Economy::main().Money()));
    hash.add(static_cast<std::int32_t>(LevelManager::lvlCounter));
}
} // namespace

void registerGameScenes() {
    engine::World& world = engine::World::current();
    world.registerScene(kBootScene, 0, buildBootScene);
    world.registerScene(kGameScene, 1, buildSampleScene);
    registerPlaygroundScene();
    registerVersusScene();
    registerVersusLobbyScene();
    engine::StateHash::setSource("game", addGameState);
}

} // namespace scenes

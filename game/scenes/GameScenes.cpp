#include "game/scenes/GameScenes.h"
#include "game/scenes/Playground.h"

#include "platform/scene/World.h"

namespace scenes {

void registerGameScenes() {
    engine::World& world = engine::World::current();
    world.registerScene(kBootScene, 0, buildBootScene);
    world.registerScene(kGameScene, 1, buildSampleScene);
    registerPlaygroundScene();
}

} // namespace scenes

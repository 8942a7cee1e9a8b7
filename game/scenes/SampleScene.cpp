#include "game/scenes/GameScenes.h"
#include "platform/scene/GameObject.h"

namespace scenes {

// The game scene. Levels, fighters, menu and effects are assembled here from content.
void buildSampleScene() { engine::GameObject::create("Arena"); }

} // namespace scenes

/*
 * Turns shoulder-button presses into the menu's skin steps while the game is in its menu state.
 */
#include "game/menu/MenuKeys.h"

#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace {
// An arrow switched off itself or through a parent counts as hidden, so its button does nothing.
bool shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}
} // namespace

void MenuKeys::update() {
    MenuUI* m = menu.get();
    if (!m || LevelManager::gameState != GameState::Menu) return;
    using engine::GamepadButton;
    using engine::Input;
    if (shown(m->leftBut) && Input::getGamepadButtonDown(GamepadButton::LeftShoulder)) m->Left();
    if (shown(m->rightBut) && Input::getGamepadButtonDown(GamepadButton::RightShoulder)) m->Right();
}

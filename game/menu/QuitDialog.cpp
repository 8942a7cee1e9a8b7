#include "game/menu/QuitDialog.h"

#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/UiNavigator.h"

#include <algorithm>

namespace {
// The menu has a cancel button of its own showing (Escape presses that instead).
bool hasOwnCancel(const engine::FocusScope& scope) {
    return std::any_of(scope.cancels.begin(), scope.cancels.end(), [](const engine::Ref<engine::Button>& b) {
        return b && b->gameObject().activeInHierarchy();
    });
}
} // namespace

bool QuitDialog::asking() const {
    return window && window->activeSelf();
}

void QuitDialog::Ask() {
    if (engine::GameObject* w = window.get()) w->setActive(true);
}

void QuitDialog::Quit() {
    engine::log::info("Quit from the menu");
    engine::World::current().requestQuit(0);
}

void QuitDialog::Stay() {
    if (engine::GameObject* w = window.get()) w->setActive(false);
}

void QuitDialog::update() {
    if (asking()) return;
    if (LevelManager::gameState != GameState::Menu) return;
    using engine::Input;
    if (!Input::getKeyDown(engine::Key::Escape) && !Input::getGamepadButtonDown(engine::GamepadButton::B))
        return;
    engine::FocusScope* menu = menuScreen.get();
    // The menu on top before the keys acted: an Escape that closed another screen (the level
    // selector, a meta screen) does not also ask.
    if (!menu || engine::UiNavigator::onTop() != menu || engine::UiNavigator::cancelledThisFrame() ||
        hasOwnCancel(*menu))
        return;
    Ask();
}

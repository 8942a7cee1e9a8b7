#include "game/menu/MenuKeys.h"

#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace {
bool shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}
} // namespace

void MenuKeys::update() {
    MenuUI* m = menu.get();
    if (!m || LevelManager::gameState != GameState::Menu) return;
    using engine::Input;
    using engine::Key;
    if (shown(m->leftBut) && (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A))) m->Left();
    if (shown(m->rightBut) && (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D))) m->Right();
    if (!Input::getButtonDown("Fire1")) return;
    if (shown(m->startButtonObj))
        m->Play();
    else if (shown(m->skipBut))
        m->SkipSkin();
}

/*
 * Fills the selector with entries and routes a press on one to the menu or the level manager.
 * Selector::Init makes the entries through sel, each ButtonSel keeps its number and kind, and Key
 * reads both back when pressed. Enabling the selector points the focus at the current level's
 * entry.
 */
#include "game/menu/Selector.h"

#include "game/flow/LevelManager.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/MenuUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"

#include <string>

void ButtonSel::Init(int level) {
    _level = level;
    _useMoney = false;
    if (engine::Text* t = label.get()) t->setText(std::to_string(level));
}

void ButtonSel::InitMoney(int money) {
    _level = money;
    _useMoney = true;
    if (engine::Text* t = label.get()) t->setText(menu_text::tr(menu_text::kSelectorMoney, money));
}

void ButtonSel::Key() {
    if (_useMoney) {
        if (MenuUI* menu = MenuUI::Main.get()) menu->AddMoney(_level);
    } else if (LevelManager* manager = LevelManager::Main.get()) {
        manager->SelectLevel(_level);
    }
}

bool Selector::Init(int levelCount) {
    if (!enabled) return false;
    gameObject().setActive(true);
    engine::Transform* parent = content.get();
    // Without a template or a parent the selector is still shown and the result is true: false
    // means only that it is disabled.
    if (!sel || !parent) return true;
    sel(*parent).InitMoney(100);
    for (int i = 0; i < levelCount; ++i)
        sel(*parent).Init(i);
    return true;
}

void Selector::Hide() {
    gameObject().setActive(false);
}

void Selector::onEnable() {
    engine::FocusScope* focus = getComponent<engine::FocusScope>();
    engine::Transform* parent = content.get();
    if (!focus || !parent) return;
    focus->defaults.clear();
    focus->cancels.clear();
    // The money entry holds 100 in _level, so without the _useMoney test it would pass for level
    // 100.
    for (ButtonSel* entry : parent->gameObject().getComponentsInChildren<ButtonSel>(true))
        if (!entry->_useMoney && entry->_level == LevelManager::lvlCounter)
            if (engine::Button* b = entry->getComponent<engine::Button>()) {
                focus->defaults = {b};
                focus->cancels = {b};
            }
}

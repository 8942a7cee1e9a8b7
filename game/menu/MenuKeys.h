#pragma once
// The gamepad's shoulder buttons browse the skins in the main menu (left and right), a shortcut
// next to moving the focus to the arrows and pressing them. Sits on the menu screen, so it acts
// only while that is shown, and only while the arrows are (not during the progress display).
#include "platform/scene/Component.h"

class MenuUI;

class MenuKeys : public engine::Component {
  public:
    engine::Ref<MenuUI> menu;

    void update() override;
};

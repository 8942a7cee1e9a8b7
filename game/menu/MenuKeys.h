#pragma once
// Keyboard and gamepad control of the main menu, for players without a pointer: the arrow keys
// (or A / D) browse the skins, the punch button (Space, J, gamepad A) starts play, or skips the
// progress display after a win. Sits on the menu screen, so it acts only while that is shown.
#include "platform/scene/Component.h"

class MenuUI;

class MenuKeys : public engine::Component {
  public:
    engine::Ref<MenuUI> menu;

    void update() override;
};

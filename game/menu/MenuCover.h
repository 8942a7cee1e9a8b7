#pragma once
// Keeps the fight controls (joystick, punch and run buttons) out of the way while the menu screen
// it sits on is shown, and gives them back when the screen is hidden at the start of play.
#include "platform/scene/Component.h"

#include <vector>

class MenuCover : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> covered;

    void onEnable() override { setCoveredShown(false); }
    void onDisable() override { setCoveredShown(true); }

  private:
    void setCoveredShown(bool shown);
};

#pragma once
// Keeps the fight controls (joystick, punch and run buttons, the energy bar and the skills' rage
// gauge) out of the way while the menu screen it sits on is shown, and gives them back when the
// screen is hidden at the start of play.
#include "platform/scene/Component.h"

#include <vector>

class MenuCover : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> covered;
    // Other covers of the same controls (the debug level selector's): the controls come back only
    // when none of them is shown either.
    std::vector<engine::Ref<MenuCover>> alsoCovering;
    // Also cover the scene's rage gauge, which the skills build after the menu: it is looked up
    // when the cover first shows.
    bool coverRageGauge = true;

    void onEnable() override { setCoveredShown(false); }
    void start() override { setCoveredShown(false); }
    void onDisable() override { setCoveredShown(true); }

  private:
    void findRageGauge();
    void setCoveredShown(bool shown);

    bool rageFound_ = false;
};

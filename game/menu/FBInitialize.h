#pragma once
// Starts the social-network SDK when the game scene is created and reports the app activated to
// it. While the SDK hides the game (its own screens, or the window in the background) play is
// paused under the pause screen (PauseScreen).
#include "platform/scene/Component.h"

class FBInitialize : public engine::Component {
  public:
    void awake() override;

  private:
    static void initCallback();
    static void onHideGame(bool isGameShown);
};

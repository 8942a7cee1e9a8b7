#pragma once
// Marks a UI subtree as one screen for keyboard and gamepad play: while it is the screen on top,
// the focus moves between its buttons. `defaults` are tried in order for the first focus when
// the screen comes on top (its main action); `cancels` are what Escape or the gamepad's B press
// (its "No, thanks", close or back button), the first one that can be pressed.
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {

class Button;

class FocusScope : public Cloneable<FocusScope> {
  public:
    std::vector<Ref<Button>> defaults;
    std::vector<Ref<Button>> cancels;

    // How many scopes are enabled on active objects. None in a fight: the navigator need not
    // walk the whole UI to find that out, twice a frame.
    static int enabledCount() { return enabled_; }

  protected:
    void onEnable() override { ++enabled_; }
    void onDisable() override { --enabled_; }

  private:
    inline static PerEngine<int> enabled_{0};
};

} // namespace engine

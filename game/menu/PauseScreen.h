#pragma once
// What the player sees while the game waits in the background (the window lost its focus, or
// the social SDK hides the game): the world stands still under "PAUSED — tap to go on". The game
// goes on when the window gets its focus back, and also on the player's next tap, click, key or
// button, for a window system that never reports the focus back.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class GameObject;
}

class PauseScreen : public engine::Component {
  public:
    // The name the background pause is held under (engine::Time::pause).
    static constexpr const char* kHolder = "background";
    // The full-screen panel with its text; itself a button, so a tap, Space or Enter goes on.
    engine::Ref<engine::GameObject> panel;

    // Pauses or goes on (the social SDK reports the game hidden or shown).
    static void setBackground(bool inBackground);
    static bool inBackground();
    // The player goes on.
    void GoOn();

    void update() override;
};

#pragma once
// A touch player's controls on a shared screen: a stick and the PUNCH, RUN and skill buttons in
// the player's own corner, fed into the player's seat every frame. Each thumb moves only the
// controls it pressed, so up to four players can play on one tablet.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Joystick;
class ScreenButton;
} // namespace engine

class VersusTouchCluster : public engine::Component {
  public:
    // --- set by the scene builder ---
    int seat = 0;
    engine::Ref<engine::Joystick> stick;
    engine::Ref<engine::ScreenButton> punch, run, skill;

    void update() override;
};

#pragma once
// A strip across the top of the screen that tells the player, while it lasts, that progress is
// not being saved (the preference store refuses writes: a lock, a full disk). The values wait in
// memory and are written when the store takes them again; the strip then goes away.
#include "platform/scene/Component.h"

namespace engine {
class Text;
} // namespace engine

namespace scenes {

class SaveProblemBanner : public engine::Component {
  public:
    engine::Ref<engine::GameObject> strip;
    engine::Ref<engine::Text> message;
    void update() override;
};

// Builds the banner on a canvas of its own, over the fight screens and under an advertisement.
SaveProblemBanner& buildSaveProblemBanner();

} // namespace scenes

#pragma once
// Fades a piece of scenery out while the player stands inside this trigger (so the fighter stays
// visible behind it) and back in once the player has left.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class MeshRenderer;
}

class TransparentTrigger : public engine::Component {
  public:
    engine::Ref<engine::MeshRenderer> targetmesh;
    engine::Color meshcolor{1, 1, 1, 1};
    // The player is inside the trigger.
    bool goTrans = false;

    // Alpha change per physics step.
    static constexpr float kStep = 0.03f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void fixedUpdate() override;
};

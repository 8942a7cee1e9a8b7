#pragma once
// A trigger that fires its event when a standing character (layer 12) other than `outFit` walks
// into it; levels bind it, for example, to waking their enemies.
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class TriggerAttack : public engine::Component {
  public:
    engine::Event<> triggered;
    engine::Ref<engine::GameObject> outFit;
    void onTriggerEnter(engine::Collider& other) override;
};

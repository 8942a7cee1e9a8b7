#pragma once
// Water: the player who falls in is lost, floats up without gravity and is knocked down; leaving
// it gives gravity back and knocks the player down again.
#include "platform/scene/Component.h"

class WaterPlayer : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    static constexpr float kLift = 100.f;
};

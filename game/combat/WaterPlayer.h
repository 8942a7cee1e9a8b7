#pragma once
// Water: the player who falls in is lost, floats up without gravity and is knocked down; leaving
// it gives gravity back and knocks the player down again.
#include "platform/scene/Component.h"

class HitControllerUnit;

class WaterPlayer : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void fixedUpdate() override;
    static constexpr float kLift = 100.f;
    static constexpr float kFloatHeight = 0.3f; // the hip above the surface while afloat

  private:
    float surface() const;                    // the height of the water's top
    engine::Ref<HitControllerUnit> floating_; // the player while it is in this water
};

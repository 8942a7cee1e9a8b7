#pragma once
// The visible punch charge: smoke above 200, trails above 300, fire above 400 (one step a frame).
#include "platform/scene/Component.h"

class FeedBackForce : public engine::Component {
  public:
    engine::Ref<engine::GameObject> smoke, fire, trailL, trailR, fireL, fireR;
    void update() override;
};

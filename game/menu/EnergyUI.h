#pragma once
// The punch-energy bar: follows the fighter's punch charge (FighterController::force, shown
// between 100 and 500) smoothly, filling the bar and moving the lightning mark along it.
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class EnergyUI : public engine::Component {
  public:
    engine::Ref<engine::Image> energyBar;
    engine::Ref<engine::RectTransform> lightning;
    float val = 0;        // the smoothed value shown
    float travel = 190.f; // canvas units the lightning travels over a full bar

    void update() override;
};

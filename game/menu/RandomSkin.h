#pragma once
// Gives a figure with a SkinChanger one of the eight looks each time it is switched on, or the
// fixed look `idSkin`.
#include "platform/scene/Component.h"

class RandomSkin : public engine::Component {
  public:
    int idSkin = -1; // a fixed look, or -1 for a random one

    // Applies idSkin (an authoring action).
    void Init();
    void onEnable() override;

    static constexpr int kLooks = 8;
};

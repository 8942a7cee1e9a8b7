#pragma once
// The rage gauge: a marker that climbs with the player's punch charge (0 to 410), easing towards
// its place in scaled time.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class RectTransform;
}

class RageUI : public engine::Component {
  public:
    static constexpr float kFullCharge = 410.f;
    engine::Ref<engine::RectTransform> range; // the moving marker
    engine::Vec2 minMaxPos{0, 0};             // marker height at charge 0 and at full charge

    void lateUpdate() override;
};

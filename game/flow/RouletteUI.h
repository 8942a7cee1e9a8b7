#pragma once
// The multiplier wheel of the reward screen: turns at `speed` degrees per second of scaled time
// until stopped; the sector under the pointer gives the multiplier.
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

class RouletteUI : public engine::Component {
  public:
    engine::Ref<engine::Transform> spin; // the wheel; its z angle is the state
    float speed = 120;
    std::vector<std::int32_t> multiplesSections;
    bool _stop = false;

    // The sector under the pointer: the z angle / 45 rounded half to even, modulo the sectors.
    int section() const;
    std::int32_t Multiple() const;
    void Stop() { _stop = true; }

    void update() override;

    // The sector for an angle in degrees (exposed for the wheel's own checks).
    static int sectionFor(float zDegrees, int sectorCount);
};

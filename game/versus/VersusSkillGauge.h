#pragma once
// A versus seat's skill charge on screen: a small bar under the seat's number over its fighter,
// filling in the seat's colour with the hits the fighter lands and turning white once the skill
// is ready (dim while it runs).
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class VersusSkills;
namespace engine {
class Image;
}

class VersusSkillGauge : public engine::Component {
  public:
    // --- set by the scene builder ---
    engine::Ref<VersusSkills> skills;
    engine::Ref<engine::Image> fill;
    engine::Color charging{1, 1, 1, 1};

    static constexpr engine::Color kReady{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color kRunning{0.6f, 0.6f, 0.6f, 1.f};

    void lateUpdate() override;
};

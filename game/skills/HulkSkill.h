#pragma once
// The player grows to scaleFactor for durationTime seconds of game time (growing and shrinking
// over scaleTime) and hits harder meanwhile. A versus Hulk bulks up its figure instead (thicker
// limbs and head): a scaled ragdoll lands no blows, and in versus the blows are what the skill is for.
#include "game/skills/SkillController.h"

#include <vector>

namespace engine {
class StickFigureRenderer;
}

class HulkSkill : public Skill {
  public:
    engine::Ref<engine::Transform> ragDoll;
    engine::Ref<engine::Transform> skinTr;
    engine::Ref<engine::StickFigureRenderer> figure; // versus: thickened instead of scaled
    float scaleFactor = 1.6f;
    float scaleTime = 0.25f;
    float durationTime = 6.f;
    float damageFactor = 6.f;

    float _timer = 0;
    bool _enable = false;

    void StartSkill(Callback callback) override;
    void update() override;
    void onDestroy() override;

  private:
    void setScale(engine::Vec3 s);
    void thickenFigure(float factor);
    std::vector<float> thinRadii_; // the figure's limb radii and head radius at normal size
};

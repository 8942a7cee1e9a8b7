#pragma once
// The player grows to scaleFactor for durationTime seconds of game time (growing and shrinking
// over scaleTime) and hits harder meanwhile.
#include "game/skills/SkillController.h"

class HulkSkill : public Skill {
  public:
    engine::Ref<engine::Transform> ragDoll;
    engine::Ref<engine::Transform> skinTr;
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
};

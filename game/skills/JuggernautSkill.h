#pragma once
// Spinning with two axes: the object carrying the skill turns about the vertical axis, the
// player's limbs count as attacking all the time, hits on the player are ignored and landed
// hits add an extra impulse of 100.
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"

class JuggernautSkill : public Skill {
  public:
    float duration = 4.f;
    engine::Ref<engine::GameObject> leftAxe, rightAxe;
    float speed = 720.f; // degrees per second
    bool spin = false;

    void StartSkill(Callback callback) override;
    void update() override;

  private:
    static engine::Task<> run(engine::Ref<JuggernautSkill> self, SkillActor who, float d);
};

#pragma once
// Lightning strikes every enemy of the level: each is knocked out and thrown by an explosion at
// its body; slow motion once for the whole strike.
#include "game/skills/SkillController.h"
#include "platform/scene/Prefab.h"

class ZeusSkill : public Skill {
  public:
    engine::Prefab system; // the lightning effect
    float force = 400.f;
    float radius = 3.f;
    void StartSkill(Callback callback) override;
};

#pragma once
// Arrows fall from the sky onto every enemy of the level.
#include "game/skills/SkillController.h"
#include "platform/scene/Prefab.h"

class ArrowSkill : public Skill {
  public:
    engine::Prefab arrowPref; // carries an ArrowController
    void StartSkill(Callback callback) override;
};

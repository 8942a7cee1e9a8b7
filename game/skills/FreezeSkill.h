#pragma once
// Every enemy of the level freezes in an ice crystal for a while; a punch thaws one early.
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Prefab.h"

#include <memory>

class FreezeSkill : public Skill {
  public:
    engine::Prefab crystal; // carries a Crystal
    float duration = 5.f;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> thaw(std::shared_ptr<engine::Event<>> chain, float d);
};

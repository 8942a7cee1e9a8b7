#pragma once
// An ally joins the fight for a while: a copy of the ally prototype appears at the player, fights
// on the player's side and is removed when the time is up.
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Prefab.h"

class Redirector;

class NarutoSkill : public Skill {
  public:
    float time = 8.f;
    engine::Prefab friend_; // an allied fighter (a Redirector on it or below it)
    engine::Ref<Redirector> _red;

    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> dismiss(engine::Ref<engine::GameObject> ally, float d);
};

#pragma once
// The ninja appears beside every standing enemy in turn, half a second each, striking with
// always-attacking, untouchable limbs; a trail shows the jumps. Reports back only at the end.
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"

namespace engine {
class TrailRenderer;
}
class FighterController;

class NinjaSkill : public Skill {
  public:
    engine::Ref<engine::TrailRenderer> line;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> run(SkillActor who, engine::Ref<engine::TrailRenderer> line, Callback callback);
};

// Moves the fighter with its whole ragdoll to `point` (the body's position), keeping its pose.
void teleportFighter(FighterController& fighter, engine::Vec3 point);

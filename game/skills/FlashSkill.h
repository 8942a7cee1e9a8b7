#pragma once
// Time slows for the world but not for the player: the player's animation runs on real time,
// slow motion is blocked, the player is untouchable and hits harder; trails follow the limbs.
// The end always puts the time scale back to 1 and lifts the slow-motion block.
#include "game/skills/SkillController.h"
#include "platform/core/Engine.h"
#include "platform/scene/Coroutine.h"

#include <vector>

namespace engine {
class Animator;
class TrailRenderer;
} // namespace engine

class FlashSkill : public Skill {
  public:
    float duration = 4.f;
    float timeScale = 0.3f;
    float addDamage = 8.f;
    engine::Ref<engine::Animator> playerAnim;
    std::vector<engine::Ref<engine::TrailRenderer>> renderers;

    void StartSkill(Callback callback) override;
    void Emitting(bool active);
    // Time runs at normal speed again, and no Flash still running touches it any more (a new
    // versus round starts at normal speed, whatever the last one left running).
    static void releaseTime();

  private:
    static engine::Task<> run(engine::Ref<FlashSkill> self, SkillActor who,
                              engine::Ref<engine::Animator> anim, float d, unsigned started);
    // Flashes started so far, per game; the last one's end restores time
    static inline engine::PerEngine<unsigned> latest_{0u};
};

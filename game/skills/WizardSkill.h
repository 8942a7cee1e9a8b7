#pragma once
// The wizard raises the magic stick and, half a second later, blasts everything around the
// player: enemies are knocked out and every body is thrown outwards (in versus: every fighter but
// the user's side).
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"

namespace engine {
class Collider;
class ParticleSystem;
} // namespace engine

class WizardSkill : public Skill {
  public:
    engine::Ref<engine::GameObject> magicStick;
    int mask = -1;
    float radius = 4.f;
    engine::Ref<engine::ParticleSystem> effect;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> blast(engine::Ref<WizardSkill> self, SkillActor who, int mask, float radius);
    static void blastInVersus(const SkillActor& who, engine::Collider& c, engine::Vec3 from);
};

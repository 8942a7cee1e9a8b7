#pragma once
// The wizard raises the magic stick and, half a second later, blasts everything around the
// player: enemies are knocked out and every body is thrown outwards.
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"

namespace engine {
class ParticleSystem;
}

class WizardSkill : public Skill {
  public:
    engine::Ref<engine::GameObject> magicStick;
    int mask = -1;
    float radius = 4.f;
    engine::Ref<engine::ParticleSystem> effect;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> blast(engine::Ref<WizardSkill> self, int mask, float radius);
};

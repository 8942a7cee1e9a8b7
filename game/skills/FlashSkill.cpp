#include "game/skills/FlashSkill.h"

#include "game/combat/SlowmoController.h"
#include "game/skills/SkillWait.h"
#include "platform/animation/Animator.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Time.h"

void FlashSkill::StartSkill(Callback callback) {
    if (engine::Animator* a = playerAnim.get()) a->setUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    SlowmoController::isDisable = true;
    engine::Time::setTimeScale(timeScale);
    if (callback) callback(true, duration);
    Emitting(true);
    if (SkillController* c = SkillController::live()) {
        c->noDamage = true;
        c->additionalAttack = addDamage;
    }
    engine::startFree(run(this, playerAnim, duration));
}

void FlashSkill::Emitting(bool active) {
    for (const auto& r : renderers)
        if (engine::TrailRenderer* t = r.get()) t->emitting = active;
}

engine::Task<> FlashSkill::run(engine::Ref<FlashSkill> self, engine::Ref<engine::Animator> anim, float d) {
    co_await waitSkillSeconds(d);
    if (SkillController* c = SkillController::live()) {
        c->noDamage = false;
        c->additionalAttack = 0;
    }
    if (FlashSkill* s = self.get()) s->Emitting(false);
    engine::Time::setTimeScale(1.f);
    if (engine::Animator* a = anim.get()) a->setUpdateMode(engine::AnimatorUpdateMode::Normal);
    SlowmoController::isDisable = false;
}

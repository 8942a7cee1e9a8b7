/*
 * Slows game time while one fighter keeps full speed, then undoes it from a free coroutine. The
 * time scale and slow-motion block are shared by the whole game, while the damage flags belong to
 * the actor, so the two are restored under different conditions.
 */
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
    if (FightModifiers* m = actor().flags()) {
        m->noDamage = true;
        m->additionalAttack = addDamage;
    }
    engine::startFree(run(this, actor(), playerAnim, duration, ++latest_));
}

void FlashSkill::releaseTime() {
    // Raising the counter makes every running Flash outdated. The same check handles overlaps: if
    // Flash 1 ends while Flash 2 runs, 1 differs from 2 and time stays slow until Flash 2 ends.
    ++latest_;
    engine::Time::setTimeScale(1.f);
    SlowmoController::isDisable = false;
}

void FlashSkill::Emitting(bool active) {
    for (const auto& r : renderers)
        if (engine::TrailRenderer* t = r.get()) t->emitting = active;
}

engine::Task<> FlashSkill::run(engine::Ref<FlashSkill> self, SkillActor who,
                               engine::Ref<engine::Animator> anim, float d, unsigned started) {
    co_await waitSkillSeconds(d);
    // The fighter's own changes are undone before the counter check, so an outdated Flash still
    // clears them.
    if (FightModifiers* m = who.flags()) {
        m->noDamage = false;
        m->additionalAttack = 0;
    }
    if (FlashSkill* s = self.get()) s->Emitting(false);
    if (engine::Animator* a = anim.get()) a->setUpdateMode(engine::AnimatorUpdateMode::Normal);
    // Time runs again when the last Flash started ends (versus: another fighter's may still run).
    if (started != latest_) co_return;
    engine::Time::setTimeScale(1.f);
    SlowmoController::isDisable = false;
}

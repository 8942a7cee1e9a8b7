/*
 * Turns axes, spin and three combat flags on at the start, and a free-running task turns them off
 * after the duration. Between the two, update rotates the object.
 */
#include "game/skills/JuggernautSkill.h"

#include "game/skills/SkillWait.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace {
void show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->setActive(shown);
}
} // namespace

void JuggernautSkill::StartSkill(Callback callback) {
    if (callback) callback(true, duration);
    show(leftAxe, true);
    show(rightAxe, true);
    spin = true;
    if (FightModifiers* m = actor().flags()) m->alwaysAttack = m->noDamage = m->powerUp = true;
    engine::startFree(run(this, actor(), duration));
}

// Takes its own copy of the actor, so the flags are cleared even if the component is gone; only
// the spin and the axes need it.
engine::Task<> JuggernautSkill::run(engine::Ref<JuggernautSkill> self, SkillActor who, float d) {
    co_await waitSkillSeconds(d);
    if (FightModifiers* m = who.flags()) m->alwaysAttack = m->noDamage = m->powerUp = false;
    if (JuggernautSkill* s = self.get()) {
        s->spin = false;
        show(s->leftAxe, false);
        show(s->rightAxe, false);
    }
}

void JuggernautSkill::update() {
    if (!spin) return;
    // At 720 degrees per second a frame of 0.01 s adds 7.2 degrees. Pitch and roll are set to zero
    // each time.
    float yaw = transform().eulerAngles().y + speed * engine::Time::deltaTime();
    transform().setRotation(engine::math::euler(0, yaw, 0));
}

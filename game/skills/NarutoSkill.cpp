/*
 * Spawns an allied fighter at the player's position, assigns its side before it acts, and leaves
 * its removal to a free-running task.
 */
#include "game/skills/NarutoSkill.h"

#include "game/combat/Redirector.h"
#include "game/skills/SkillWait.h"
#include "platform/scene/GameObject.h"

void NarutoSkill::StartSkill(Callback callback) {
    if (callback) callback(true, time);
    engine::GameObject* ally = friend_.instantiate(transform().position(), engine::math::identity());
    Redirector* red = ally ? ally->getComponentInChildren<Redirector>() : nullptr;
    if (red) {
        red->IsNarutoSkill = true; // before its first frame: it starts on the player's side
        if (actor().versus()) red->allyOf = actor().redirector();
    }
    _red = red;
    engine::startFree(dismiss(ally, time));
}

engine::Task<> NarutoSkill::dismiss(engine::Ref<engine::GameObject> ally, float d) {
    // The ally may disappear during the wait, so the reference is resolved afterwards; a failed
    // spawn ends here too, with nothing to destroy.
    co_await waitSkillSeconds(d);
    if (engine::GameObject* a = ally.get()) engine::destroy(a);
}

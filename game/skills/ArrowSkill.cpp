/*
 * Spawns one arrow above each living target reference and gives it the body to chase and the actor
 * who shot it; ArrowController does the rest.
 */
#include "game/skills/ArrowSkill.h"

#include "game/skills/ArrowController.h"
#include "game/skills/SkillTargets.h"
#include "platform/scene/GameObject.h"

void ArrowSkill::StartSkill(Callback callback) {
    // The callback runs first, so it is called even when there are no targets.
    if (callback) callback(false, 0);
    for (const engine::Ref<engine::Transform>& root : actor().targets()) {
        engine::Transform* r = root.get();
        if (!r) continue;
        engine::Transform* body = enemyBody(*r);
        engine::GameObject* arrow =
            arrowPref.instantiate(body->position() + engine::Vec3(0, 10, 0), engine::math::euler(90, 0, 0));
        if (!arrow) continue;
        auto* a = arrow->getComponent<Scripts::Skills::other::ArrowController>();
        if (!a) continue;
        a->target = body;
        a->owner = actor();
    }
}

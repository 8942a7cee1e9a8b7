/*
 * Strikes the actor's targets one after another in a single call, with no routine and no end step.
 */
#include "game/skills/ZeusSkill.h"

#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/combat/SlowmoController.h"
#include "game/skills/SkillTargets.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

void ZeusSkill::StartSkill(Callback callback) {
    if (callback) callback(false, 0);
    for (const engine::Ref<engine::Transform>& root : actor().targets()) {
        engine::Transform* r = root.get();
        if (!r) continue;
        // Read before the knockout, so the lightning and the explosion share one spot.
        engine::Vec3 b = enemyBody(*r)->position();
        system.instantiate(b, engine::math::euler(90, 0, 0));
        Redirector* red = r->gameObject().getComponent<Redirector>();
        if (!red) continue;
        knockOut(*red);
        HitControllerUnit* h = red->hitController.get();
        // A target without body parts has already been struck and knocked out; it just isn't
        // thrown.
        if (!h || h->hitBodyParts.empty() || !h->hitBodyParts.front()) continue;
        if (auto* rb = h->hitBodyParts.front()->getComponent<engine::Rigidbody>())
            rb->addExplosionForce(force, b, radius);
    }
    // Outside the loop, so it also runs when there was no target.
    if (SlowmoController* s = SlowmoController::main.get()) s->MakeSlowmo();
}

/*
 * Reports at once, shows the stick and effect, then lets a free routine strike after half a
 * second. The routine looks up the player and the skill only after that wait, so the blast lands
 * where they are then. Each collider in the sphere is handled by itself, by the versus helper or
 * by the campaign steps in the loop.
 */
#include "game/skills/WizardSkill.h"

#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/skills/SkillTargets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

// In versus the blast spares the user's side; any other fighter in reach is knocked out (once, by
// its body) and every body of theirs is thrown.
void WizardSkill::blastInVersus(const SkillActor& who, engine::Collider& c, engine::Vec3 from) {
    // The sphere can return several colliders of one fighter, so the knockout is tied to the
    // object holding the hit controller, while each collider's own rigidbody gets the push.
    Redirector* r = redirectorAbove(c.transform());
    if (who.spares(r)) return;
    engine::GameObject& go = c.gameObject();
    if (r && r->hitController && &r->hitController->gameObject() == &go) knockOut(*r);
    if (auto* rb = go.getComponent<engine::Rigidbody>())
        rb->addForce(20.f * (rb->position() - from), engine::ForceMode::Impulse);
}

void WizardSkill::StartSkill(Callback callback) {
    if (callback) callback(false, 0);
    if (engine::GameObject* s = magicStick.get()) s->setActive(true);
    if (engine::ParticleSystem* e = effect.get()) e->play();
    engine::startFree(blast(this, actor(), mask, radius));
}

engine::Task<> WizardSkill::blast(engine::Ref<WizardSkill> self, SkillActor who, int mask, float radius) {
    co_await engine::waitMilliseconds(500);
    FighterController* player = who.fighter();
    WizardSkill* skill = self.get();
    if (!player || !skill) co_return; // the scene has gone meanwhile: nobody to blast
    engine::Vec3 centre = player->rb ? player->rb->position() : player->transform().position();
    // The sphere is centred on the player's body, but the push points away from the skill's own
    // position. It grows with distance: a body 2 units off gets an impulse of 40, one 3 units off
    // gets 60.
    engine::Vec3 from = skill->transform().position();
    for (engine::Collider* c : engine::Physics::overlapSphere(centre, radius, mask)) {
        engine::GameObject& go = c->gameObject();
        if (who.versus()) {
            blastInVersus(who, *c, from);
            continue;
        }
        if (auto* e = go.getComponent<EnemyController>()) {
            // Init comes first because the hit controller is asked for right after.
            if (!e->initialized()) e->Init();
            if (HitControllerUnit* h = e->hitController()) h->Die();
        }
        if (auto* rb = go.getComponent<engine::Rigidbody>())
            rb->addForce(20.f * (rb->position() - from), engine::ForceMode::Impulse);
    }
}

/*
 * Turns the player's contact with the water volume into calls on the referee and on the player's
 * hit controller, which is found through FighterController::Main rather than through the collider.
 * Both handlers do nothing for objects without the Player tag.
 */
#include "game/combat/WaterPlayer.h"

#include "game/combat/FightReferee.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace {
HitControllerUnit* playerHit() {
    FighterController* f = FighterController::Main.get();
    return f ? f->hitController.get() : nullptr;
}
} // namespace

void WaterPlayer::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Comes before the null check below, so the referee is told even when no hit controller
    // exists.
    if (FightReferee* m = FightReferee::current()) m->KillPlayer();
    HitControllerUnit* h = playerHit();
    if (!h) return;
    h->Zero(false);
    if (!h->hitBodyParts.empty())
        if (engine::GameObject* part = h->hitBodyParts[0].get())
            if (auto* rb = part->getComponent<engine::Rigidbody>())
                rb->addForce(engine::Vec3(0, kLift, 0), engine::ForceMode::Impulse);
    h->Die();
}

void WaterPlayer::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    HitControllerUnit* h = playerHit();
    if (!h) return;
    h->Zero(true);
    h->Die();
}

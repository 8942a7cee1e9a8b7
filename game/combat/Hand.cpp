/*
 * Turns limb contacts with another fighter's ragdoll into hits. Physics steps record the limb's
 * velocity, and a contact hands the averaged value to the struck fighter's TakeHit. Only a hit the
 * target accepts goes on to GiveHit and, for the player, to charge and reporting.
 */
#include "game/combat/Hand.h"
#include "game/state/FightReport.h"

#include "game/combat/FightModifiers.h"
#include "game/combat/FighterController.h"
#include "game/combat/Haptic.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/state/Economy.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

void Hand::onEnable() {
    redirector = gameObject().getComponentInParent<Redirector>();
    if (Redirector* r = redirector.get()) hitController = r->hitController;
    // Starting from the current place keeps movement made while disabled out of the first
    // velocity.
    oldPos = transform().position();
}

void Hand::fixedUpdate() {
    engine::Vec3 p = transform().position();
    float step = engine::Time::fixedDeltaTime();
    // Moving 0.1 in a step of 0.02 gives a speed of 5.
    if (step > 0) setVelocity((p - oldPos) / step);
    oldPos = p;
}

void Hand::onCollisionEnter(const engine::Collision& collision) {
    if (!enabled() || !collision.collider) return;
    engine::Transform& other = collision.collider->transform();
    engine::Transform* otherParent = other.parent();
    // Bones must be direct children of an object named "Ragdoll"; sharing this limb's parent means
    // it is the fighter's own bone.
    if (!otherParent || otherParent->gameObject().name() != "Ragdoll" || otherParent == transform().parent())
        return;
    Redirector* targetRoot = other.gameObject().getComponentInParent<Redirector>();
    HitControllerUnit* target = targetRoot ? targetRoot->hitController.get() : nullptr;
    HitControllerUnit* own = hitController.get();
    if (!target || !own || target == own) return;
    if (!own->CanHitThisTarget(target)) return;
    engine::Vec3 point = collision.contacts.empty() ? other.position() : collision.contacts.front().point;
    if (!target->TakeHit(&other.gameObject(), point, Velocity(), leg, redirector.get())) return;
    if (own->isPlayer) {
        // An upgrade of 2 adds 2 * 10 + 20 = 40.
        FighterController::force += chargePerHit(Economy::main().upgrade);
        Haptic::medium();
    }
    own->GiveHit(target);
    if (own->isPlayer) FightReport::hitLanded.invoke(leg);
    if (own->isPlayer && FightModifiers::current().zeroGPunch) target->TakeZeroGravity();
}

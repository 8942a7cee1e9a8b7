/*
 * Turns physics contacts of one limb into hits on another character. Each fixed step feeds a
 * two-sample velocity, which becomes the impulse of the hit. The enter, stay and exit callbacks
 * keep a list of touched colliders, each with the strike number it was last tried for. A contact
 * goes through targetOf and the owner's CanHitThisTarget before tryHit offers it to the target's
 * TakeHit, and the rewards follow only if that accepts.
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

#include <algorithm>

void Hand::onEnable() {
    redirector = gameObject().getComponentInParent<Redirector>();
    if (Redirector* r = redirector.get()) hitController = r->hitController;
    // Starting from the present position keeps the first step from measuring a jump out of a stale
    // oldPos.
    oldPos = transform().position();
    touching_.clear();
}

void Hand::fixedUpdate() {
    engine::Vec3 p = transform().position();
    float step = engine::Time::fixedDeltaTime();
    // A move of 0.1 in a step of 0.02 s stores 5; Velocity() then averages it with the step
    // before.
    if (step > 0) setVelocity((p - oldPos) / step);
    oldPos = p;
}

// The other character's hit controller when the contact is with a bone of its ragdoll that this
// limb's character may strike at all; else nullptr.
HitControllerUnit* Hand::targetOf(const engine::Collision& collision) const {
    if (!enabled() || !collision.collider) return nullptr;
    engine::Transform& other = collision.collider->transform();
    engine::Transform* otherParent = other.parent();
    // Bones must be direct children of an object named exactly "Ragdoll"; sharing this limb's
    // parent means the contact is with its own ragdoll.
    if (!otherParent || otherParent->gameObject().name() != "Ragdoll" || otherParent == transform().parent())
        return nullptr;
    Redirector* targetRoot = other.gameObject().getComponentInParent<Redirector>();
    HitControllerUnit* target = targetRoot ? targetRoot->hitController.get() : nullptr;
    HitControllerUnit* own = hitController.get();
    if (!target || !own || target == own) return nullptr;
    return target;
}

void Hand::onCollisionEnter(const engine::Collision& collision) {
    HitControllerUnit* target = targetOf(collision);
    if (!target) return;
    HitControllerUnit& own = *hitController;
    // Tried now only when a strike is on; a strike that begins later tries it from the stay.
    const bool striking = own.CanHitThisTarget(target);
    // One less than the count marks the contact as untried, so the stay callback picks it up. At 0
    // the unsigned value wraps to its maximum, which still differs.
    touching_.push_back({collision.collider, striking ? own.strikes : own.strikes - 1});
    if (striking) tryHit(collision, *target);
}

void Hand::onCollisionStay(const engine::Collision& collision) {
    auto touch = std::find_if(touching_.begin(), touching_.end(),
                              [&](const Touch& t) { return t.part == collision.collider; });
    if (touch == touching_.end()) return;
    HitControllerUnit* own = hitController.get();
    if (!own || touch->strike == own->strikes) return;
    HitControllerUnit* target = targetOf(collision);
    if (!target || !own->CanHitThisTarget(target)) return;
    // Marked before the attempt, so a refused hit also uses up this contact's try for the strike.
    touch->strike = own->strikes;
    tryHit(collision, *target);
}

void Hand::onCollisionExit(const engine::Collision& collision) {
    std::erase_if(touching_, [&](const Touch& t) { return t.part == collision.collider; });
}

void Hand::tryHit(const engine::Collision& collision, HitControllerUnit& target) {
    HitControllerUnit* own = hitController.get();
    engine::Transform& other = collision.collider->transform();
    engine::Vec3 point = collision.contacts.empty() ? other.position() : collision.contacts.front().point;
    // A refused hit skips GiveHit, so another contact may still land on this target in the same
    // strike.
    if (!target.TakeHit(&other.gameObject(), point, Velocity(), leg, redirector.get())) return;
    if (own->isPlayer) {
        if (auto* fighter = dynamic_cast<FighterController*>(own->charController.get()))
            fighter->addCharge(chargePerHit(Economy::main().upgrade));
        else
            FighterController::force += chargePerHit(Economy::main().upgrade);
        Haptic::medium();
    }
    own->GiveHit(&target);
    if (own->isPlayer && own->reportsDeeds) FightReport::hitLanded.invoke(leg);
    Redirector* me = redirector.get();
    if (own->isPlayer && (me ? me->skillFlags() : FightModifiers::current()).zeroGPunch)
        target.TakeZeroGravity();
}

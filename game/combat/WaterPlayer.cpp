/*
 * Turns a fall into water into a lost fight and a floating ragdoll. Entering tells the referee,
 * calls Zero and Die on the player's hit controller and keeps it in floating_; each physics step
 * then corrects the vertical speed of its body parts until leaving clears floating_. Enter and
 * exit filter on the Player tag but act on the fight's main fighter.
 */
#include "game/combat/WaterPlayer.h"

#include "game/combat/FightReferee.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace {
HitControllerUnit* playerHit() {
    FighterController* f = FighterController::Main.get();
    return f ? f->hitController.get() : nullptr;
}
} // namespace

void WaterPlayer::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (FightReferee* m = FightReferee::current()) m->KillPlayer();
    HitControllerUnit* h = playerHit();
    if (!h) return;
    h->Zero(false);
    floating_ = h;
    if (!h->hitBodyParts.empty())
        if (engine::GameObject* part = h->hitBodyParts[0].get())
            if (auto* rb = part->getComponent<engine::Rigidbody>())
                rb->addForce(engine::Vec3(0, kLift, 0), engine::ForceMode::Impulse);
    h->Die();
}

void WaterPlayer::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    HitControllerUnit* h = playerHit();
    floating_.reset();
    if (!h) return;
    h->Zero(true);
    h->Die();
}

// Going limp, the ragdoll is first drawn down into the lying pose, and without gravity nothing
// would stop that fall: the water holds the body up, and the lift carries it to the surface,
// where it floats.
void WaterPlayer::fixedUpdate() {
    HitControllerUnit* h = floating_.get();
    engine::Transform* hip = h ? h->rootBone() : nullptr;
    if (!hip || !h->IsDead()) return;
    // With the surface at 2, the hip counts as afloat above 2.3.
    const bool afloat = hip->position().y > surface() + kFloatHeight;
    for (const engine::Ref<engine::GameObject>& part : h->hitBodyParts)
        if (engine::GameObject* go = part.get())
            if (auto* rb = go->getComponent<engine::Rigidbody>(); rb && !rb->isKinematic()) {
                engine::Vec3 v = rb->velocity();
                // Below the float height a falling part is stopped and a rising one keeps its
                // speed; once afloat it is the other way round, so the body settles around that
                // height. Sideways drift is left alone.
                if (v.y < 0 || afloat) rb->setVelocity({v.x, afloat ? std::min(v.y, 0.f) : 0.f, v.z});
            }
}

float WaterPlayer::surface() const {
    const auto* box = getComponent<engine::BoxCollider>();
    if (!box) return transform().position().y;
    // Worked out in local space and then transformed, so the object's position and scale count:
    // centre 0 and height 2 on an unscaled, unturned object at y 1 give 2.
    return transform().transformPoint(box->center() + engine::Vec3(0, box->size().y * 0.5f, 0)).y;
}

/*
 * Handles one blast in a single pass over the colliders inside the sphere: characters are woken
 * and knocked down, then the body on the same object is pushed, and the barrel destroys its own
 * object last.
 */
#include "game/combat/Barrel.h"

#include "game/combat/EnemyController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/state/GameSound.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <set>

void Barrel::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer() == kTouchLayer) Explode();
}

void Barrel::Explode() {
    if (exploded) return; // several bones may touch it in the same step
    exploded = true;
    engine::Vec3 centre = transform().position();
    if (parts) parts.instantiate(centre + engine::Vec3(0, 0.5f, 0), engine::math::identity());
    std::set<engine::Rigidbody*> pushed;
    for (engine::Collider* c : engine::Physics::overlapSphere(centre, radius, mask)) {
        engine::GameObject& go = c->gameObject();
        if (auto* enemy = go.getComponent<EnemyController>()) {
            // Init() switches the sleeping enemy's body out of kinematic mode, so it comes before
            // the knock-down and the push.
            if (!enemy->initialized()) enemy->Init();
            if (HitControllerUnit* h = enemy->hitController()) h->Die();
        } else if (auto* hit = go.getComponent<HitControllerUnit>()) {
            hit->Die();
        }
        // The insert succeeds only the first time a body is met, so one with several colliders in
        // reach gets a single push.
        if (engine::Rigidbody* rb = go.getComponent<engine::Rigidbody>(); rb && pushed.insert(rb).second)
            rb->addExplosionForce(explosion, centre, radius);
    }
    GameSound::play(8, 1.f);
    engine::destroy(&gameObject());
}

/*
 * Knocks out a campaign enemy each time it crosses the edge of the flood, passing Zero false on
 * entry and true on exit.
 */
#include "game/skills/Water.h"

#include "game/combat/EnemyController.h"
#include "game/combat/HitControllerUnit.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Scripts::Skills::other {

namespace {
HitControllerUnit* enemyUnit(engine::Collider& c) {
    HitControllerUnit* h = c.gameObject().getComponent<HitControllerUnit>();
    // Null covers both the player and colliders without a unit, so the two handlers need just one
    // test.
    return h && !h->isPlayer ? h : nullptr;
}
} // namespace

void Water::onTriggerEnter(engine::Collider& other) {
    if (owner.versus()) return;
    HitControllerUnit* h = enemyUnit(other);
    if (!h) return;
    if (auto* e = h->gameObject().getComponent<EnemyController>()) e->Init();
    h->Zero(false);
    // Set before Die, so the knockout already finds getting up forbidden.
    h->canRevive = false;
    h->Die();
}

void Water::onTriggerExit(engine::Collider& other) {
    if (owner.versus()) return;
    HitControllerUnit* h = enemyUnit(other);
    if (!h) return;
    h->Zero(true);
    h->canRevive = true;
    h->Die();
}

} // namespace Scripts::Skills::other

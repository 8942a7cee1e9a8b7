#include "game/combat/npc.h"

#include "game/combat/FighterController.h"
#include "game/combat/playerController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace {
void freeBodies(engine::GameObject& root) {
    for (engine::Rigidbody* rb : root.getComponentsInChildren<engine::Rigidbody>(true))
        rb->setIsKinematic(false);
}
} // namespace

void npc::start() {
    freeBodies(gameObject());
}

void npc::CreateMyRagdoll() {
    collapsed = true;
    if (auto* a = getComponent<engine::Animator>()) a->setEnabled(false);
    freeBodies(gameObject());
    if (auto* capsule = getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
}

void FightColliders::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != 9) return;
    // A punch of the practice controller, or an attack of the fight's player.
    playerController* p = playerController::main.get();
    FighterController* f = FighterController::Main.get();
    bool punching = (p && p->beating) || (f && f->isAttacking);
    if (!punching) return;
    // The dummy whose part was struck (dummies stand inside their level object).
    if (npc* dummy = collision.gameObject->getComponentInParent<npc>()) dummy->CreateMyRagdoll();
}

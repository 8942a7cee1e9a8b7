#include "game/combat/npc.h"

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
    playerController* p = playerController::main.get();
    if (!collision.gameObject || collision.gameObject->layer() != 9 || !p || !p->beating) return;
    if (npc* dummy = collision.gameObject->transform().root().gameObject().getComponent<npc>())
        dummy->CreateMyRagdoll();
}

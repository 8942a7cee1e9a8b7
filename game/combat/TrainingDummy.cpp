#include "game/combat/TrainingDummy.h"

#include "game/combat/FighterController.h"
#include "game/combat/PlayerController.h"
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

void TrainingDummy::start() {
    freeBodies(gameObject());
}

void TrainingDummy::CreateMyRagdoll() {
    collapsed = true;
    if (auto* a = getComponent<engine::Animator>()) a->setEnabled(false);
    freeBodies(gameObject());
    if (auto* capsule = getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
}

void FightColliders::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != 9) return;
    // A punch of the practice controller, or an attack of the fight's player.
    PlayerController* p = PlayerController::main.get();
    FighterController* f = FighterController::Main.get();
    bool punching = (p && p->beating) || (f && f->isAttacking);
    if (!punching) return;
    // The dummy whose part was struck (dummies stand inside their level object).
    TrainingDummy* dummy = collision.gameObject->getComponentInParent<TrainingDummy>();
    if (!dummy || dummy->collapsed) return;
    dummy->CreateMyRagdoll();
    // It tips over away from the blow, where it stands.
    if (auto* body = dummy->getComponent<engine::Rigidbody>()) {
        engine::Vec3 away = dummy->transform().position() - transform().position();
        away.y = 0;
        body->setAngularVelocity(glm::cross(engine::Vec3(0, 1, 0), engine::math::normalizedOrZero(away)) *
                                 2.5f);
    }
}

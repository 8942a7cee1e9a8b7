/*
 * Steers an arrow at its target every frame until its first counted collision, then freezes it.
 * isUsed is the switch between the two phases: once it is set, neither update nor later collisions
 * act on the arrow.
 */
#include "game/skills/ArrowController.h"

#include "game/combat/EnemyController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/skills/SkillTargets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"

namespace Scripts::Skills::other {

void ArrowController::Die() {
    engine::destroy(&gameObject());
}

void ArrowController::update() {
    if (isUsed) return;
    engine::Rigidbody* rb = body.get();
    engine::Transform* t = target.get();
    if (!rb) return;
    // A target that is gone gives a zero offset, so the arrow halts in place. Otherwise the offset
    // is scaled to kSpeed: 10 units straight below gives (0, -20, 0). The small threshold avoids
    // dividing by zero on arrival.
    engine::Vec3 to = t ? t->position() - rb->position() : engine::Vec3(0);
    float d = glm::length(to);
    rb->setVelocity(d <= 1e-5f ? engine::Vec3(0) : to / d * kSpeed);
}

void ArrowController::stopHere() {
    if (engine::Rigidbody* rb = body.get()) {
        rb->setVelocity(engine::Vec3(0));
        rb->setIsKinematic(true);
    }
    if (engine::Collider* c = col.get()) c->setIsTrigger(true);
}

void ArrowController::onCollisionEnter(const engine::Collision& collision) {
    if (isUsed) return;
    engine::Transform* struck = collision.transform;
    if (owner.versus() && struck && owner.spares(redirectorAbove(*struck))) {
        // Only this pair of colliders is ignored and isUsed stays false, so the arrow flies on;
        // another collider of the same fighter comes through here again.
        if (engine::Collider* c = col.get(); c && collision.collider)
            engine::Physics::ignoreCollision(*c, *collision.collider);
        return;
    }
    isUsed = true;
    if (engine::TrailRenderer* l = line.get()) l->emitting = false;
    engine::Transform* p = struck ? struck->parent() : nullptr;
    // Only a direct child of an object named "Ragdoll" counts as a bone, and not when the arrow
    // itself hangs under that same object.
    if (!p || p->gameObject().name() != "Ragdoll" || p == transform().parent()) {
        stopHere();
        return;
    }
    Redirector* red = redirectorAbove(*struck);
    if (red) {
        if (HitControllerUnit* h = red->hitController.get()) h->Die();
        if (EnemyController* e = red->enemyController.get()) e->Init();
    }
    // The body turns kinematic before it is parented, so physics no longer moves it away from the
    // bone it should follow.
    stopHere();
    transform().setParent(struck, true);
    engine::destroy(&gameObject(), 5.f);
}

} // namespace Scripts::Skills::other

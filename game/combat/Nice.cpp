/*
 * Makes its body kinematic at start; the first collision with an object tagged Player releases the
 * body, raises collide and destroys this component, not the object.
 */
#include "game/combat/Nice.h"

#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

void Nice::start() {
    body = getComponent<engine::Rigidbody>();
    if (engine::Rigidbody* b = body.get()) b->setIsKinematic(true);
}

void Nice::onCollisionEnter(const engine::Collision& collision) {
    // The isBeingDestroyed() check keeps a further contact from raising collide again.
    if (isBeingDestroyed() || !collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    if (engine::Rigidbody* b = body.get()) b->setIsKinematic(false);
    collide.invoke();
    engine::destroy(this);
}

/*
 * Re-aims the object at lookAt on each update; without a target its rotation stays.
 */
#include "game/combat/LoockConstraint.h"

#include "platform/scene/Transform.h"

void LoockConstraint::update() {
    if (engine::Transform* t = lookAt.get()) transform().lookAt(t->position());
}

/*
 * Turns its object towards lookAt each frame, if one is set.
 */
#include "game/combat/LookConstraint.h"

#include "platform/scene/Transform.h"

void LookConstraint::update() {
    if (engine::Transform* t = lookAt.get()) transform().lookAt(t->position());
}

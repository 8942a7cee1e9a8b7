/*
 * Raises triggered for each entering layer-12 collider whose object is not outFit, with no
 * one-shot guard.
 */
#include "game/combat/TriggerAttack.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

void TriggerAttack::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.layer() != 12 || outFit.get() == &go) return;
    triggered.invoke();
}

/*
 * Raises tutorRequested once per trigger: _enabled latches on the first Player contact and blocks
 * later ones.
 */
#include "game/combat/PunchTutorTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

void PunchTutorTrigger::onTriggerEnter(engine::Collider& other) {
    if (_enabled || !other.gameObject().compareTag("Player")) return;
    _enabled = true;
    tutorRequested.invoke();
}

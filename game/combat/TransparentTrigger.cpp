#include "game/combat/TransparentTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

void TransparentTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) goTrans = true;
}

void TransparentTrigger::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) goTrans = false;
}

void TransparentTrigger::fixedUpdate() {
    // Kept within 0..1: an alpha that ran on below zero while the player stood inside would keep
    // the scenery invisible for as long again after they left.
    meshcolor.a = std::clamp(meshcolor.a + (goTrans ? -kStep : kStep), 0.f, 1.f);
    if (engine::MeshRenderer* mesh = targetmesh.get()) mesh->material().setColor(meshcolor);
}

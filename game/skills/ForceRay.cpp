/*
 * Entering the trigger volume can knock a fighter out once, while the push lasts as long as its
 * rigidbody stays in the shared list. The enter handler adds to that list, the exit handler
 * removes from it, and the physics step reads it.
 */
#include "game/skills/ForceRay.h"

#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/skills/SkillTargets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Scripts::Skills::other {

bool ForceRay::isOwnFighter(engine::Collider& other) const {
    // With no Redirector above the ray itself, nothing counts as its own fighter.
    Redirector* mine = redirectorAbove(transform());
    return mine && redirectorAbove(other.transform()) == mine;
}

void ForceRay::onTriggerEnter(engine::Collider& other) {
    if (isOwnFighter(other)) return;
    Redirector* red = redirectorAbove(other.transform());
    if (owner.versus()) {
        if (owner.spares(red)) return;
        if (red && red->hitController && !red->hitController->IsDead()) knockOut(*red);
    } else if (red && !red->fighterController) {
        knockOut(*red);
    }
    // Outside versus, a fighter with a fighterController skips the knock-out above but is still
    // listed and pushed.
    if (engine::Rigidbody* rb = other.attachedRigidbody()) bodies.emplace_back(rb);
}

void ForceRay::onTriggerExit(engine::Collider& other) {
    engine::Rigidbody* rb = other.attachedRigidbody();
    if (!rb) return;
    auto it = std::find_if(bodies.begin(), bodies.end(), [rb](const auto& b) { return b.get() == rb; });
    // Removes one entry per leaving collider, so a body with two colliders inside stays listed
    // until both are out.
    if (it != bodies.end()) bodies.erase(it);
}

void ForceRay::fixedUpdate() {
    engine::Vec3 origin = transform().position();
    // The offset is not normalised: 2 units from the origin gives a force of 180, 3 units gives
    // 270.
    for (const auto& b : bodies)
        if (engine::Rigidbody* rb = b.get()) rb->addForce(kPush * (rb->position() - origin));
}

} // namespace Scripts::Skills::other

/*
 * Switches on the charge effects as the fighter's force grows, with the objects' own active flags
 * recording the steps already done.
 */
#include "game/combat/FeedBackForce.h"

#include "game/combat/FighterController.h"
#include "platform/scene/GameObject.h"

namespace {
bool shown(const engine::Ref<engine::GameObject>& g) {
    return g && g->activeSelf();
}
void show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->setActive(on);
}
} // namespace

void FeedBackForce::update() {
    float force = FighterController::force;
    // At force 450 from nothing, successive frames show smoke, then trails, then fire; the fire
    // check keeps the smoke from returning.
    if (force > 200 && !shown(smoke) && !shown(fire)) {
        show(smoke, true);
    } else if (force > 300 && !shown(trailL)) {
        show(trailL, true);
        show(trailR, true);
    } else if (force > 400 && !shown(fire)) {
        show(smoke, false);
        show(fire, true);
        show(fireL, true);
        show(fireR, true);
    }
}

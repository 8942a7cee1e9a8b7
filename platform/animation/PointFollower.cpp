/*
 * Writes the target's position plus offset to this object on enabling, in each physics step and
 * from a frame hook held between enable and disable.
 */
#include "platform/animation/PointFollower.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

void PointFollower::follow() {
    // With no target, or a non-finite position, the object stays put.
    if (Transform* t = target.get(); t && math::isFinite(t->position()))
        transform().setPosition(t->position() + offset);
}

void PointFollower::onEnable() {
    follow();
    if (hooked_) return;
    hook_ = World::current().hook(FramePhase::AfterAnimation).subscribe([this] {
        if (isActiveAndEnabled()) follow();
    });
    hooked_ = true;
}

void PointFollower::onDisable() {
    if (!hooked_) return;
    World::current().hook(FramePhase::AfterAnimation).unsubscribe(hook_);
    hooked_ = false;
}

} // namespace engine

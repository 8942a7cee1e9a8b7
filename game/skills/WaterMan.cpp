/*
 * Moves the water towards its raised or sunk position each frame, depending on a flag that a
 * real-time wait clears.
 */
#include "game/skills/WaterMan.h"

#include "game/skills/SkillWait.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

void WaterMan::StartSkill(Callback callback) {
    if (callback) callback(true, time);
    if (engine::Transform* w = water.get()) w->gameObject().setActive(true);
    _enabled = true;
    engine::startFree(run(this, time));
}

engine::Task<> WaterMan::run(engine::Ref<WaterMan> self, float d) {
    co_await waitSkillSeconds(d);
    if (WaterMan* w = self.get()) w->_enabled = false;
}

void WaterMan::update() {
    engine::Transform* w = water.get();
    if (!w) return;
    // A frame of 0.02 seconds at speed 2 covers 0.04 of the remaining way; the clamp stops a long
    // frame from overshooting.
    float a = engine::math::clamp01(engine::Time::deltaTime() * speed);
    if (_enabled) {
        w->setPosition(glm::mix(w->position(), kRaised, a));
    } else if (w->gameObject().activeSelf()) {
        w->setPosition(glm::mix(w->position(), kSunk, a));
        // Each step covers only part of the rest, so -200 is approached ever more slowly; one
        // metre short counts as sunk.
        if (w->position().y <= -199.f) w->gameObject().setActive(false);
    }
}

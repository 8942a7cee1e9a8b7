/*
 * StartSkill only sets the damage bonus and arms the timer; update then drives the whole course
 * from elapsed time. The scale is computed from the timer and not accumulated, so uneven frames
 * cause no drift.
 */
#include "game/skills/HulkSkill.h"

#include "platform/core/Math.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void HulkSkill::StartSkill(Callback callback) {
    if (callback) callback(true, durationTime);
    if (SkillController* c = SkillController::live()) c->additionalAttack = damageFactor;
    _enable = true;
    _timer = 0;
}

void HulkSkill::setScale(engine::Vec3 s) {
    if (engine::Transform* t = ragDoll.get()) t->setLocalScale(s);
    if (engine::Transform* t = skinTr.get()) t->setLocalScale(s);
}

void HulkSkill::update() {
    if (!_enable) return;
    _timer += engine::Time::deltaTime();
    const engine::Vec3 one(1.f), full(scaleFactor);
    auto towards = [&](float k) { return one + (full - one) * engine::math::clamp01(k); };
    if (_timer < scaleTime) {
        setScale(towards(_timer / scaleTime));
        return;
    }
    setScale(full);
    if (_timer >= durationTime) {
        setScale(one);
        if (SkillController* c = SkillController::live()) c->additionalAttack = 0;
        _enable = false;
    } else if (_timer > durationTime - scaleTime) {
        // Runs the growth curve backwards: with the defaults, at 5.875 s k is (6 - 5.875) / 0.25 =
        // 0.5 and the scale is 1 + 0.6 * 0.5 = 1.3.
        setScale(towards((durationTime - _timer) / scaleTime));
    }
}

// The skill ends with its scene; the next scene's controller starts with its flags clear.
void HulkSkill::onDestroy() {
    _enable = false;
}

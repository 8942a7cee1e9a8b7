/*
 * Grows the player, holds the size and shrinks it again, driven by a timer that StartSkill resets
 * and update advances. The extra attack strength is set at the start and taken back in the same
 * frame that restores normal size.
 */
#include "game/skills/HulkSkill.h"

#include "platform/core/Math.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void HulkSkill::StartSkill(Callback callback) {
    if (callback) callback(true, durationTime);
    if (FightModifiers* m = actor().flags()) m->additionalAttack = damageFactor;
    _enable = true;
    _timer = 0;
}

void HulkSkill::setScale(engine::Vec3 s) {
    if (engine::Transform* t = ragDoll.get()) t->setLocalScale(s);
    if (engine::Transform* t = skinTr.get()) t->setLocalScale(s);
    thickenFigure(s.x);
}

// The radii are captured on the first call and later factors multiply those originals, so frames
// do not compound. A limb of 0.5 becomes 0.8 at factor 1.6 and returns to 0.5 at factor 1.
void HulkSkill::thickenFigure(float factor) {
    engine::StickFigureRenderer* f = figure.get();
    if (!f) return;
    if (thinRadii_.empty()) {
        for (const auto& limb : f->limbs)
            thinRadii_.push_back(limb.radius);
        // Must be pushed last, because the head is read back with back().
        thinRadii_.push_back(f->headRadius);
    }
    for (std::size_t i = 0; i < f->limbs.size() && i < thinRadii_.size(); ++i)
        f->limbs[i].radius = thinRadii_[i] * factor;
    f->headRadius = thinRadii_.back() * factor;
}

void HulkSkill::update() {
    if (!_enable) return;
    _timer += engine::Time::deltaTime();
    const engine::Vec3 one(1.f), full(scaleFactor);
    auto towards = [&](float k) { return one + (full - one) * engine::math::clamp01(k); };
    // With the defaults, 0.125 s in is halfway and gives scale 1.3. A scaleTime of 0 skips both
    // ramps, so neither division meets a zero.
    if (_timer < scaleTime) {
        setScale(towards(_timer / scaleTime));
        return;
    }
    setScale(full);
    if (_timer >= durationTime) {
        // Sets exactly 1, since a frame can step past the end before the shrinking has finished.
        setScale(one);
        if (FightModifiers* m = actor().flags()) m->additionalAttack = 0;
        _enable = false;
    } else if (_timer > durationTime - scaleTime) {
        setScale(towards((durationTime - _timer) / scaleTime));
    }
}

// The skill ends with its scene; the next scene's controller starts with its flags clear.
void HulkSkill::onDestroy() {
    _enable = false;
}

/*
 * Derives the button's scale from the time since Play, repeating every period.
 */
#include "game/skills/SkillAttention.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <cmath>

void SkillAttention::Play() {
    if (playing_) return;
    playing_ = true;
    t_ = 0;
}

void SkillAttention::Stop() {
    playing_ = false;
    transform().setLocalScale(engine::Vec3(1.f));
}

void SkillAttention::update() {
    if (!playing_) return;
    t_ += engine::Time::unscaledDeltaTime();
    float phase = std::fmod(t_, period) / period;
    // Half a sine wave, so a pulse starts and ends at scale 1 and never goes below it; with the
    // defaults it peaks at 1.1 after 0.4 s.
    float s = 1.f + amplitude * std::sin(phase * engine::math::kPi);
    transform().setLocalScale(engine::Vec3(s, s, 1.f));
}

/*
 * Plays one keyframed clip at a time on an object and its descendants. play picks a listed clip
 * and shows its first frame, update advances the time through step, and apply writes each curve's
 * value to its target transform. playing_ is set only while a clip runs, and apply needs it.
 */
#include "platform/animation/LegacyAnimation.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 LegacyClip::evaluate(const Curve& curve, float time) {
    const auto& k = curve.keys;
    // The curve needs at least one key, in time order. Times outside the keys hold the end values.
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    auto it =
        std::upper_bound(k.begin(), k.end(), time, [](float v, const Key& key) { return v < key.time; });
    // The end checks above ensure that a key exists on both sides. Keys at 1 s and 3 s with time
    // 1.5 give a mix of 0.25.
    const Key& b = *it;
    const Key& a = *(it - 1);
    float span = b.time - a.time;
    return span > 0.f ? glm::mix(a.value, b.value, (time - a.time) / span) : b.value;
}

bool LegacyAnimation::play(std::string_view clipName) {
    bool listed = std::find(clips.begin(), clips.end(), clipName) != clips.end();
    AnimationLibrary::instance().ensureLoaded();
    auto clip = listed ? AnimationLibrary::instance().legacyClip(clipName) : nullptr;
    // A refused clip leaves the one that is playing untouched.
    if (!clip) {
        log::warning("LegacyAnimation: no clip \"" + std::string(clipName) + "\" on " + gameObject().name());
        return false;
    }
    playing_ = std::move(clip);
    time_ = 0.f;
    apply(0.f);
    return true;
}

bool LegacyAnimation::play() {
    if (!playAutomatically.empty()) return play(playAutomatically);
    if (!clips.empty()) return play(clips.front());
    log::warning("LegacyAnimation: no clips on " + gameObject().name());
    return false;
}

void LegacyAnimation::stop() {
    playing_.reset();
}

bool LegacyAnimation::isPlaying(std::string_view clipName) const {
    return playing_ && playing_->name == clipName;
}

void LegacyAnimation::onEnable() {
    // A clip still set from before carries on instead of restarting.
    if (!playAutomatically.empty() && !playing_) play(playAutomatically);
}

void LegacyAnimation::update() {
    step(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void LegacyAnimation::step(float dt) {
    if (!playing_ || !std::isfinite(dt)) return;
    time_ += std::max(dt, 0.f);
    if (time_ >= playing_->length) {
        if (playing_->loop) {
            // The overshoot is kept so loops stay even: 2.1 s in a 2 s clip goes on at 0.1 s.
            time_ = std::fmod(time_, playing_->length);
        } else {
            // Must come before the reset, as apply reads the curves through playing_.
            apply(playing_->length); // the last frame stays
            playing_.reset();
            return;
        }
    }
    apply(time_);
}

void LegacyAnimation::apply(float t) {
    for (const auto& curve : playing_->curves) {
        Transform* target = curve.path.empty() ? &transform() : transform().find(curve.path);
        // A curve whose target isn't found is skipped and the others still apply.
        if (!target) continue;
        Vec3 v = LegacyClip::evaluate(curve, t);
        switch (curve.property) {
        case LegacyClip::Property::LocalPosition:
            target->setLocalPosition(v);
            break;
        case LegacyClip::Property::LocalEulerAngles:
            target->setLocalEulerAngles(v);
            break;
        case LegacyClip::Property::LocalScale:
            target->setLocalScale(v);
            break;
        }
    }
}

} // namespace engine

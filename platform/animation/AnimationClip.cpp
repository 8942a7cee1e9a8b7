/*
 * Turns a time in seconds into a pose. localTime brings the time into the clip, locate finds the
 * key before it with an eased fraction towards the next, and sample and hipsAt blend the two.
 * travel takes root motion from hipsAt and adds the loops in between.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Index of the key at or before t, with the fraction towards the next one.
template <class Key> std::pair<std::size_t, float> locate(const std::vector<Key>& keys, float t) {
    // Needs at least one key; sample and hipsAt handle empty tracks before they call.
    if (t <= keys.front().time) return {0, 0.f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.f};
    // Here t lies strictly between the first and last key, so the key found has one before it and
    // keys[i + 1] exists.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    std::size_t i = static_cast<std::size_t>(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    float f = span > 0.f ? (t - keys[i].time) / span : 0.f;
    // Eased segments read as deliberate motion (wind-up, strike, settle) rather than robotic.
    f = f * f * (3.f - 2.f * f);
    return {i, f};
}
} // namespace

float AnimationClip::localTime(float time) const {
    if (length <= 0.f) return 0.f;
    if (loop) {
        float t = std::fmod(time, length);
        // fmod keeps the sign of time: -0.25 in a clip of length 1 stays -0.25 and becomes 0.75
        // here.
        return t < 0.f ? t + length : t;
    }
    return std::clamp(time, 0.f, length);
}

void AnimationClip::sample(float time, Pose& out) const {
    float t = localTime(time);
    for (std::size_t b = 0; b < bones.size(); ++b) {
        const auto& keys = bones[b];
        if (keys.empty()) {
            out.rotations[b] = math::identity();
            continue;
        }
        auto [i, f] = locate(keys, t);
        out.rotations[b] =
            f > 0.f ? math::slerp(keys[i].rotation, keys[i + 1].rotation, f) : keys[i].rotation;
    }
    out.hips = hipsAt(t);
}

Vec3 AnimationClip::hipsAt(float time) const {
    if (hips.empty()) return {0, skeleton::kHipHeight, 0};
    float t = localTime(time);
    auto [i, f] = locate(hips, t);
    return f > 0.f ? glm::mix(hips[i].position, hips[i + 1].position, f) : hips[i].position;
}

Vec3 AnimationClip::travel(float a, float b) const {
    if (hips.empty() || length <= 0.f) return Vec3(0);
    if (!loop) return hipsAt(b) - hipsAt(a);
    Vec3 perLoop = hips.back().position - hips.front().position;
    float loopsA = std::floor(a / length), loopsB = std::floor(b / length);
    // With length 1, a = 0.9 and b = 1.2, hipsAt(0.2) - hipsAt(0.9) misses the loop end crossed;
    // the floors are 0 and 1, so one perLoop is added.
    return hipsAt(b) - hipsAt(a) + (loopsB - loopsA) * perLoop;
}

} // namespace engine

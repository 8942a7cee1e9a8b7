#pragma once
// The UI layer's animations: a value driven from 0 to 1 over a duration, after a delay, through
// an ease, on scaled time or (independent of the time scale) on real time. Tweens advance once a
// frame in the animation phase, starting with the frame after they were made, so a 0.5 s tween
// ends on the same frame as a 0.5 s wait started together with it. Tweens are grouped by a target
// (any address) so that everything animating one element can be stopped at once.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vornkit {

enum class Ease { Unset, Linear, InSine, OutSine, InOutSine, OutQuad, OutCirc, InBack, OutBack };
// The library default when an ease is left unset.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float evaluateEase(Ease ease, float t);

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}
    // Still waiting or running.
    bool isActive() const;
    // Stops it where it is; no completion callback.
    void kill();
    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_ = 0;
};

struct TweenSpec {
    const void* target = nullptr; // group for killTweensOf
    float duration = 0.f;
    float delay = 0.f;
    Ease ease = Ease::Unset;
    bool independentUpdate = false; // real time instead of scaled time
    std::function<void(float eased)> apply; // gets the eased progress 0..1
    std::function<void()> onStart;          // when the delay is over
    std::function<void()> onComplete;
};

class UITween {
public:
    static TweenHandle play(TweenSpec spec);
    // Stops every tween of the target (no completion callbacks).
    static void killTweensOf(const void* target);
    static int activeCount();

    // --- the shapes the UI uses ---
    // Offset of a punch at progress t: oscillates `vibrato` times, fading out, back to zero at 1.
    static float punchOffset(float t, int vibrato, float elasticity);
    // A Catmull-Rom curve through the points (ends mirrored), sampled with `subdivisions` steps per
    // segment and walked at constant speed.
    static std::vector<engine::Vec3> catmullRomPath(const std::vector<engine::Vec3>& points, int subdivisions);
    static engine::Vec3 pointAlong(const std::vector<engine::Vec3>& polyline, float t);
};

} // namespace Vornkit

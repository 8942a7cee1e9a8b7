/*
 * Computes eased progress from a small set of "in" curves. out() and inOut() derive the other
 * variants by mirroring, except bounce, whose base form is the "out" curve. evaluateEase() cleans
 * up the input, settles both ends and picks the curve, so the helpers see values strictly between
 * 0 and 1 from it.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1. Since n is d squared, the first reaches 1 at t = 1/d; the later
// ones dip to 0.75, 0.9375 and 0.984375. At t = 2/d the second gives 0.25 + 0.75 = 1. The comma
// shifts t before the value is computed.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2.f) * 0.5f : 1.f - in((1.f - t) * 2.f) * 0.5f;
}

float inSine(float t) {
    return 1.f - std::cos(t * kPi * 0.5f);
}
float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inQuart(float t) {
    return t * t * t * t;
}
float inExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at zero.
    return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
}
float inCirc(float t) {
    return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
}
// Dips below 0 before rising: t = 0.5 gives about -0.088. Code that applies eased values must
// accept results outside [0, 1].
float inBack(float t) {
    return t * t * ((kBack + 1.f) * t - kBack);
}
float inElastic(float t) {
    if (t <= 0.f || t >= 1.f) return t;
    // 1.075 is 1 plus a quarter of the 0.3 period, so at t = 1 the sine is -1 and the curve
    // arrives at 1.
    return -std::pow(2.f, 10.f * (t - 1.f)) * std::sin((t - 1.075f) * (2.f * kPi) / 0.3f);
}
float inBounce(float t) {
    return 1.f - outBounce(1.f - t);
}
// Runs the curve backwards from the end: with inQuad, 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float out(float t, float (*in)(float)) {
    return 1.f - in(1.f - t);
}

} // namespace

float evaluateEase(Ease ease, float t) {
    // NaN and both infinities count as finished, so a bad time cannot spread into the animated
    // value.
    t = std::isfinite(t) ? std::clamp(t, 0.f, 1.f) : 1.f;
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease == Ease::Unset ? kDefaultEase : ease) {
    case Ease::Unset:
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return inSine(t);
    case Ease::OutSine:
        return out(t, inSine);
    case Ease::InOutSine:
        return inOut(t, inSine);
    case Ease::InQuad:
        return inQuad(t);
    case Ease::OutQuad:
        return out(t, inQuad);
    case Ease::InOutQuad:
        return inOut(t, inQuad);
    case Ease::InCubic:
        return inCubic(t);
    case Ease::OutCubic:
        return out(t, inCubic);
    case Ease::InOutCubic:
        return inOut(t, inCubic);
    case Ease::InQuart:
        return inQuart(t);
    case Ease::OutQuart:
        return out(t, inQuart);
    case Ease::InOutQuart:
        return inOut(t, inQuart);
    case Ease::InExpo:
        return inExpo(t);
    case Ease::OutExpo:
        return out(t, inExpo);
    case Ease::InOutExpo:
        return inOut(t, inExpo);
    case Ease::InCirc:
        return inCirc(t);
    case Ease::OutCirc:
        return out(t, inCirc);
    case Ease::InOutCirc:
        return inOut(t, inCirc);
    case Ease::InBack:
        return inBack(t);
    case Ease::OutBack:
        return out(t, inBack);
    case Ease::InOutBack:
        return inOut(t, inBack);
    case Ease::InElastic:
        return inElastic(t);
    case Ease::OutElastic:
        return out(t, inElastic);
    case Ease::InOutElastic:
        return inOut(t, inElastic);
    case Ease::InBounce:
        return inBounce(t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return inOut(t, inBounce);
    }
    // Reached only for a value outside the enum, which is treated as linear.
    return t;
}

} // namespace engine

#pragma once
// The animations the UI components play, on the engine's tweens: fades of images and UI groups,
// scales, punches, moves and curved paths, with the options the components use (delay, ease,
// real time, start and completion callbacks). Start values are read when a tween starts; a tween
// dies with the object it animates.
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
class Image;
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace Vornkit {

using Ease = engine::Ease;
using TweenHandle = engine::Tween;

struct TweenOptions {
    float delay = 0.f;
    Ease ease = Ease::Unset;
    bool independentUpdate = false;
    std::function<void()> onStart;
    std::function<void()> onComplete;

    // Fluent setters: TweenOptions().realtime().easing(Ease::InBack).done(cb).
    TweenOptions& after(float seconds) {
        delay = seconds;
        return *this;
    }
    TweenOptions& easing(Ease e) {
        ease = e;
        return *this;
    }
    TweenOptions& realtime(bool on = true) {
        independentUpdate = on;
        return *this;
    }
    TweenOptions& started(std::function<void()> cb) {
        onStart = std::move(cb);
        return *this;
    }
    TweenOptions& done(std::function<void()> cb) {
        onComplete = std::move(cb);
        return *this;
    }
};

namespace anim {
TweenHandle fadeImage(engine::Image& image, float to, float duration, TweenOptions o = {});
TweenHandle fadeGroup(engine::CanvasGroup& group, float to, float duration, TweenOptions o = {});
TweenHandle scaleTo(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o = {});
// Swings the scale by `punch` `vibrato` times over the duration and back to where it started.
TweenHandle punchScale(engine::Transform& t, engine::Vec3 punch, float duration, int vibrato,
                       float elasticity, TweenOptions o = {});
TweenHandle anchorTo(engine::RectTransform& rect, engine::Vec2 to, float duration, TweenOptions o = {});
TweenHandle moveLocal(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o = {});
// Follows a Catmull-Rom curve from the current world position through `points`.
TweenHandle pathWorld(engine::Transform& t, std::vector<engine::Vec3> points, float duration,
                      int subdivisions, TweenOptions o = {});
// Stops every tween on the element (a transform's tweens include its UI rectangle's).
void kill(const engine::Transform& t);
void kill(const engine::Image& image);
void kill(const engine::CanvasGroup& group);
} // namespace anim

} // namespace Vornkit

#pragma once
// The animations the UI components play, built on UITween: fades of images and UI groups,
// scales, punches, moves and curved paths. Start values are read when the tween starts (after
// its delay); a tween whose element is destroyed stops quietly. Each tween's target is the
// element it animates, so UITween::killTweensOf(&element) stops them all.
#include "framework/ui/UITween.h"
#include "platform/core/Math.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
class Image;
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace Vornkit {

struct TweenOptions {
    float delay = 0.f;
    Ease ease = Ease::Unset;
    bool independentUpdate = false;
    std::function<void()> onStart;
    std::function<void()> onComplete;

    // Fluent setters: TweenOptions().realtime().easing(Ease::InBack).done(cb).
    TweenOptions& after(float seconds) { delay = seconds; return *this; }
    TweenOptions& easing(Ease e) { ease = e; return *this; }
    TweenOptions& realtime(bool on = true) { independentUpdate = on; return *this; }
    TweenOptions& started(std::function<void()> cb) { onStart = std::move(cb); return *this; }
    TweenOptions& done(std::function<void()> cb) { onComplete = std::move(cb); return *this; }
};

namespace anim {
TweenHandle fadeImage(engine::Image& image, float to, float duration, TweenOptions o = {});
TweenHandle fadeGroup(engine::CanvasGroup& group, float to, float duration, TweenOptions o = {});
TweenHandle scaleTo(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o = {});
// Swings the scale by `punch` and back to where it started.
TweenHandle punchScale(engine::Transform& t, engine::Vec3 punch, float duration, int vibrato, float elasticity,
                       TweenOptions o = {});
TweenHandle anchorTo(engine::RectTransform& rect, engine::Vec2 to, float duration, TweenOptions o = {});
TweenHandle moveLocal(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o = {});
// Follows a Catmull-Rom curve through world points (the first is where the element starts).
TweenHandle pathWorld(engine::Transform& t, std::vector<engine::Vec3> points, float duration, int subdivisions,
                      TweenOptions o = {});
// Stops every tween on the element (and, for a transform, on its UI rectangle).
void kill(const void* element);
} // namespace anim

} // namespace Vornkit

/*
 * Starts engine tweens and passes them through configured(), which applies the caller's
 * TweenOptions and returns the tween as the handle. The options arrive by value, so each call has
 * its own callbacks and can move them into the tween. The kill() overloads find tweens by the
 * element they animate, so no handle has to be kept just to stop them.
 */
#include "framework/ui/UIAnimations.h"

#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Vornkit::anim {
namespace {

// Moves the callbacks out of the options, so this must be the last use of them. An empty callback
// is not passed on.
TweenHandle configured(engine::Tween t, TweenOptions& o) {
    t.setDelay(o.delay).setEase(o.ease).setIndependentUpdate(o.independentUpdate);
    if (o.onStart) t.onStart(std::move(o.onStart));
    if (o.onComplete) t.onComplete(std::move(o.onComplete));
    return t;
}

} // namespace

TweenHandle fadeImage(engine::Image& image, float to, float duration, TweenOptions o) {
    return configured(engine::tween::fade(image, to, duration), o);
}

TweenHandle fadeGroup(engine::CanvasGroup& group, float to, float duration, TweenOptions o) {
    return configured(engine::tween::fade(group, to, duration), o);
}

TweenHandle scaleTo(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o) {
    return configured(engine::tween::scale(t, to, duration), o);
}

// Ten swings over 0.5 s become 20 per second; over 0.3 s, 33.3 rounds to 33. A zero duration skips
// the division and passes vibrato as it is.
TweenHandle punchScale(engine::Transform& t, engine::Vec3 punch, float duration, int vibrato,
                       float elasticity, TweenOptions o) {
    // The engine counts swings per second; a punch here swings `vibrato` times in all.
    const int perSecond = duration > 0.f ? static_cast<int>(std::lround(float(vibrato) / duration)) : vibrato;
    // Replaces any ease the caller chose.
    o.ease = Ease::Linear;
    return configured(engine::tween::punchScale(t, punch, duration, perSecond, elasticity), o);
}

TweenHandle anchorTo(engine::RectTransform& rect, engine::Vec2 to, float duration, TweenOptions o) {
    return configured(engine::tween::anchorPos(rect, to, duration), o);
}

TweenHandle moveLocal(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o) {
    return configured(engine::tween::localMove(t, to, duration), o);
}

TweenHandle pathWorld(engine::Transform& t, std::vector<engine::Vec3> points, float duration,
                      int subdivisions, TweenOptions o) {
    return configured(
        engine::tween::path(t, std::move(points), duration, engine::PathSpace::World, subdivisions), o);
}

void kill(const engine::Transform& t) {
    engine::tween::kill(t);
}
void kill(const engine::Image& image) {
    engine::tween::kill(static_cast<const engine::Graphic&>(image));
}
void kill(const engine::CanvasGroup& group) {
    engine::tween::kill(group);
}

} // namespace Vornkit::anim

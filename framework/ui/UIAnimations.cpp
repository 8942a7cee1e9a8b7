#include "framework/ui/UIAnimations.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <memory>

namespace Vornkit::anim {
namespace {

// Builds a tween over a value of type V on an element reachable through `alive`.
template <class V, class Get, class Set>
TweenHandle valueTween(const void* target, std::function<bool()> alive, Get get, Set set, V to, float duration,
                       TweenOptions o, std::function<V(V from, V to, float t)> mix = nullptr) {
    auto from = std::make_shared<V>();
    TweenSpec spec;
    spec.target = target;
    spec.duration = duration;
    spec.delay = o.delay;
    spec.ease = o.ease;
    spec.independentUpdate = o.independentUpdate;
    auto handle = std::make_shared<TweenHandle>();
    spec.onStart = [from, alive, get, userStart = o.onStart] {
        if (alive()) *from = get();
        if (userStart) userStart();
    };
    spec.apply = [from, alive, set, to, mix, handle](float t) {
        if (!alive()) {
            handle->kill();
            return;
        }
        set(mix ? mix(*from, to, t) : *from + (to - *from) * t);
    };
    spec.onComplete = o.onComplete;
    *handle = UITween::play(std::move(spec));
    return *handle;
}

template <class T>
std::function<bool()> aliveOf(T& element) {
    engine::Ref<T> ref = &element;
    return [ref] { return static_cast<bool>(ref); };
}

std::function<bool()> aliveOf(engine::Transform& t) {
    engine::Ref<engine::GameObject> ref = &t.gameObject();
    return [ref] { return static_cast<bool>(ref); };
}

} // namespace

TweenHandle fadeImage(engine::Image& image, float to, float duration, TweenOptions o) {
    engine::Image* p = &image;
    return valueTween<float>(p, aliveOf(image), [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, to, duration,
                             std::move(o));
}

TweenHandle fadeGroup(engine::CanvasGroup& group, float to, float duration, TweenOptions o) {
    engine::CanvasGroup* p = &group;
    return valueTween<float>(p, aliveOf(group), [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, to, duration,
                             std::move(o));
}

TweenHandle scaleTo(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o) {
    engine::Transform* p = &t;
    return valueTween<engine::Vec3>(p, aliveOf(t), [p] { return p->localScale(); },
                                    [p](engine::Vec3 s) { p->setLocalScale(s); }, to, duration, std::move(o));
}

TweenHandle punchScale(engine::Transform& t, engine::Vec3 punch, float duration, int vibrato, float elasticity,
                       TweenOptions o) {
    engine::Transform* p = &t;
    o.ease = Ease::Linear;
    return valueTween<engine::Vec3>(
        p, aliveOf(t), [p] { return p->localScale(); }, [p](engine::Vec3 s) { p->setLocalScale(s); }, punch, duration,
        std::move(o), [vibrato, elasticity](engine::Vec3 from, engine::Vec3 amount, float k) {
            return from + amount * UITween::punchOffset(k, vibrato, elasticity);
        });
}

TweenHandle anchorTo(engine::RectTransform& rect, engine::Vec2 to, float duration, TweenOptions o) {
    engine::RectTransform* p = &rect;
    return valueTween<engine::Vec2>(p, aliveOf(rect), [p] { return p->anchoredPosition(); },
                                    [p](engine::Vec2 v) { p->setAnchoredPosition(v); }, to, duration, std::move(o));
}

TweenHandle moveLocal(engine::Transform& t, engine::Vec3 to, float duration, TweenOptions o) {
    engine::Transform* p = &t;
    return valueTween<engine::Vec3>(p, aliveOf(t), [p] { return p->localPosition(); },
                                    [p](engine::Vec3 v) { p->setLocalPosition(v); }, to, duration, std::move(o));
}

TweenHandle pathWorld(engine::Transform& t, std::vector<engine::Vec3> points, float duration, int subdivisions,
                      TweenOptions o) {
    engine::Transform* p = &t;
    auto line = std::make_shared<std::vector<engine::Vec3>>(UITween::catmullRomPath(points, subdivisions));
    return valueTween<engine::Vec3>(
        p, aliveOf(t), [p] { return p->position(); }, [p](engine::Vec3 v) { p->setPosition(v); },
        points.empty() ? engine::Vec3(0) : points.back(), duration, std::move(o),
        [line](engine::Vec3, engine::Vec3, float k) { return UITween::pointAlong(*line, k); });
}

void kill(const void* element) { UITween::killTweensOf(element); }

} // namespace Vornkit::anim

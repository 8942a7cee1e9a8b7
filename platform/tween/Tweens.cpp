/*
 * Each function here builds a tween from custom() with two callbacks: begin reads the start value
 * after the delay, and apply writes an interpolated value for each progress step. The two share a
 * heap cell, which begin fills before apply reads it. Graphic, group and anchored tweens hold a
 * Ref and check it on every access, while Transform tweens hold a raw pointer and depend on the
 * guard passed to custom() to end them with the object. The target pointer decides which kill()
 * overload finds a tween.
 */
#include "platform/tween/Tweens.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::tween {
namespace {

template <class T> T lerpValue(T a, T b, float t) {
    // t is not clamped, so a progress outside 0..1 extrapolates: from 10 to 20 at t = 1.2 gives
    // 22.
    return a + (b - a) * t;
}

Color lerpColor(Color a, Color b, float t) {
    return {lerpValue(a.r, b.r, t), lerpValue(a.g, b.g, t), lerpValue(a.b, b.b, t), lerpValue(a.a, b.a, t)};
}

// A tween from a value read at start to `to`, written through `set`.
template <class T, class Get, class Set>
Tween between(float duration, T to, Get get, Set set, const void* target, Ref<Object> guard) {
    // Shared storage, because both callbacks are separate closures and must see the same start
    // value.
    auto from = std::make_shared<T>();
    return custom(
        duration, [from, get] { *from = get(); }, [from, to, set](float t) { set(lerpValue(*from, to, t)); },
        target, guard);
}

int swingsFor(float duration, int vibrato) {
    // At least one swing, however short the tween: 10 per second over 0.04 s rounds to 0 and is
    // raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

} // namespace

// Splits the progress into equal half sine waves of alternating sign, each smaller than the last.
// With 4 swings, t = 0.375 gives x = 1.5 and k = 1, so the amplitude is 3/4 and the result is
// -0.75 times the elasticity.
float punchCurve(float t, int swings, float elasticity) {
    // Exactly 0 at both ends, so the last step of a punch writes back the unchanged start value.
    if (t <= 0.f || t >= 1.f || swings <= 0) return 0.f;
    float x = t * static_cast<float>(swings);
    // Rounding can lift x to swings when t is just below 1; the cap keeps k on the last swing.
    int k = std::min(swings - 1, static_cast<int>(x));
    float amplitude = static_cast<float>(swings - k) / static_cast<float>(swings);
    float swing = std::sin(math::kPi * (x - static_cast<float>(k)));
    return k % 2 == 0 ? amplitude * swing : -amplitude * std::clamp(elasticity, 0.f, 1.f) * swing;
}

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents, which is what joins
// neighbouring segments smoothly.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

Tween fade(Graphic& g, float alpha, float duration) {
    Ref<Graphic> ref(g);
    return between(
        duration, alpha, [ref] { return ref ? ref->color.a : 0.f; },
        [ref](float a) {
            if (ref) ref->color.a = a;
        },
        &g, Ref<Object>(&g));
}

Tween fade(CanvasGroup& group, float alpha, float duration) {
    Ref<CanvasGroup> ref(group);
    return between(
        duration, alpha, [ref] { return ref ? ref->alpha : 0.f; },
        [ref](float a) {
            if (ref) ref->alpha = a;
        },
        &group, Ref<Object>(&group));
}

Tween color(Graphic& g, Color to, float duration) {
    Ref<Graphic> ref(g);
    auto from = std::make_shared<Color>();
    // Interpolates all four channels, alpha included, so it writes the same alpha as a fade()
    // running on this graphic.
    return custom(
        duration, [ref, from] { *from = ref ? ref->color : Color{}; },
        [ref, from, to](float t) {
            if (ref) ref->color = lerpColor(*from, to, t);
        },
        &g, Ref<Object>(&g));
}

Tween scale(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return between(
        duration, to, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, p,
        Ref<Object>(p));
}

Tween scale(Transform& t, float uniform, float duration) {
    return scale(t, Vec3(uniform), duration);
}

Tween punchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto from = std::make_shared<Vec3>();
    int swings = swingsFor(duration, vibrato);
    // The punch is an offset added to the scale found at begin, not a scale to reach.
    return custom(
        duration, [p, from] { *from = p->localScale(); },
        [p, from, punch, swings, elasticity](float u) {
            p->setLocalScale(*from + punch * punchCurve(u, swings, elasticity));
        },
        p, Ref<Object>(p));
}

Tween punchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    auto from = std::make_shared<Vec3>();
    int swings = swingsFor(duration, vibrato);
    return custom(
        duration, [p, from] { *from = p->localPosition(); },
        [p, from, punch, swings, elasticity](float u) {
            p->setLocalPosition(*from + punch * punchCurve(u, swings, elasticity));
        },
        p, Ref<Object>(p));
}

Tween move(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return between(
        duration, to, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, p, Ref<Object>(p));
}

Tween localMove(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return between(
        duration, to, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, p,
        Ref<Object>(p));
}

Tween anchorPos(RectTransform& rect, Vec2 to, float duration) {
    Ref<RectTransform> ref(rect);
    // The target is the Transform rather than the RectTransform, so that kill() on either one
    // finds this tween.
    return between(
        duration, to, [ref] { return ref ? ref->anchoredPosition() : Vec2(0.f); },
        [ref](Vec2 v) {
            if (ref) ref->setAnchoredPosition(v);
        },
        &rect.transform(), Ref<Object>(&rect));
}

namespace {
Tween rotation(Transform& t, Quat to, float duration, bool local) {
    Transform* p = &t;
    auto from = std::make_shared<Quat>();
    return custom(
        duration, [p, from, local] { *from = local ? p->localRotation() : p->rotation(); },
        [p, from, to, local](float u) {
            // q and -q are the same rotation; taking the sign with a non-negative dot product
            // follows the shorter arc, so a 270 degree turn runs as 90 degrees the other way.
            Quat q = glm::slerp(*from, glm::dot(*from, to) < 0 ? -to : to, u);
            local ? p->setLocalRotation(q) : p->setRotation(q);
        },
        p, Ref<Object>(p));
}

// Catmull-Rom curve through waypoints, evaluated at constant speed from a length table.
struct PathCurve {
    std::vector<Vec3> points;
    std::vector<float> lengths; // cumulative length at each sample
    int subdivisions = 10;

    // Neighbour indices are clamped, so the end points stand in for missing ones: with 3 points,
    // segment 0 uses points 0, 0, 1, 2 and segment 1 uses 0, 1, 2, 2.
    Vec3 at(int segment, float u) const {
        int n = static_cast<int>(points.size());
        auto p = [&](int i) { return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
        return catmullRom(p(segment - 1), p(segment), p(segment + 1), p(segment + 2), u);
    }
    // Needs at least one point and must run again whenever points or subdivisions change. It
    // stores one entry per step plus the leading 0: 3 points with 10 subdivisions give 21.
    void measure() {
        lengths = {0.f};
        int segments = static_cast<int>(points.size()) - 1;
        Vec3 prev = points.front();
        for (int s = 0; s < segments; ++s)
            for (int i = 1; i <= subdivisions; ++i) {
                Vec3 q = at(s, static_cast<float>(i) / static_cast<float>(subdivisions));
                lengths.push_back(lengths.back() + glm::length(q - prev));
                prev = q;
            }
    }
    // Turns progress into a distance, finds the step holding it and maps that back to a segment
    // and u. With 2 subdivisions and lengths 0, 1, 3, 4, 6, t = 0.75 gives d = 4.5, i = 3 and f =
    // 0.25, hence segment 1 at u = 0.625. Progress outside 0..1 stays at the ends of the path.
    Vec3 evaluate(float t) const {
        if (points.size() < 2) return points.empty() ? Vec3(0.f) : points.front();
        if (t >= 1.f) return points.back();
        float d = std::max(0.f, t) * lengths.back();
        auto it = std::upper_bound(lengths.begin(), lengths.end(), d);
        // upper_bound returns the end when d reaches the full length; the clamp then picks the
        // last step, so i + 1 stays a valid index.
        std::size_t i =
            std::clamp<std::size_t>(static_cast<std::size_t>(it - lengths.begin()), 1, lengths.size() - 1) -
            1;
        float span = lengths[i + 1] - lengths[i];
        // The span is 0 when, for example, all waypoints coincide.
        float f = span > 0 ? (d - lengths[i]) / span : 0.f;
        int segment = static_cast<int>(i) / subdivisions;
        float u =
            (static_cast<float>(static_cast<int>(i) % subdivisions) + f) / static_cast<float>(subdivisions);
        return at(segment, u);
    }
};
} // namespace

Tween rotate(Transform& t, Vec3 euler, float duration) {
    // The goal becomes a quaternion, so full turns are lost: 450 degrees about one axis acts as
    // 90.
    return rotation(t, math::euler(euler), duration, false);
}

Tween localRotate(Transform& t, Vec3 euler, float duration) {
    return rotation(t, math::euler(euler), duration, true);
}

Tween path(Transform& t, std::vector<Vec3> points, float duration, PathSpace space, int subdivisions) {
    Transform* p = &t;
    auto curve = std::make_shared<PathCurve>();
    // evaluate() divides by this, so it must be at least 1.
    curve->subdivisions = std::max(1, subdivisions);
    bool local = space == PathSpace::Local;
    return custom(
        duration,
        [p, curve, points, local] {
            // The current position becomes the first waypoint, so the list can only be built and
            // measured at begin. With no waypoints given, the object stays where it is.
            curve->points = {local ? p->localPosition() : p->position()};
            curve->points.insert(curve->points.end(), points.begin(), points.end());
            curve->measure();
        },
        [p, curve, local](float u) {
            Vec3 v = curve->evaluate(u);
            local ? p->setLocalPosition(v) : p->setPosition(v);
        },
        p, Ref<Object>(p));
}

Tween value(float from, float to, float duration, std::function<void(float)> set) {
    // No target or guard is passed, so the kill() overloads below cannot reach this tween. The
    // caller needs the handle to stop it before anything that set refers to goes away.
    return custom(duration, nullptr,
                  [from, to, set = std::move(set)](float t) { set(lerpValue(from, to, t)); });
}

int kill(const Transform& t, bool complete) {
    return killTarget(&t, complete);
}
int kill(const RectTransform& rect, bool complete) {
    // Uses the Transform as key, matching the target set by anchorPos() and the Transform tweens.
    return killTarget(&rect.transform(), complete);
}
int kill(const Graphic& g, bool complete) {
    // Stops fades and colour tweens of this graphic; movement of its object has the Transform as
    // target and goes on.
    return killTarget(&g, complete);
}
int kill(const CanvasGroup& group, bool complete) {
    return killTarget(&group, complete);
}

} // namespace engine::tween

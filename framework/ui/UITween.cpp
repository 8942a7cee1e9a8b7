/*
 * Keeps all tweens in one list owned by a single runner, which is hooked into the frame loop by
 * the first play. Each tick advances the tweens by scaled or real time, and step takes one through
 * delay, start callback, eased values and completion. Killing or finishing only marks an entry
 * dead; the tick removes it afterwards, so indices stay valid while callbacks run. The curve and
 * punch functions are pure calculations and touch none of this state.
 */
#include "framework/ui/UITween.h"

#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Vornkit {
namespace {

struct Running {
    std::uint64_t id;
    TweenSpec spec;
    long long createdFrame;
    float elapsed = 0.f; // since creation, delay included
    bool started = false;
    bool dead = false;
};

// The only instance is a function-level static, so the `this` captured by the hooks stays valid
// until program exit.
struct Runner {
    std::vector<Running> tweens;
    std::uint64_t lastId = 0;
    bool installed = false;
    int depth = 0;

    void install() {
        if (installed) return;
        installed = true;
        engine::World::current().hook(engine::FramePhase::Animation).subscribe([this] { tick(); });
        // A world reset drops the tweens without running their completion callbacks.
        engine::World::current().resetting().subscribe([this] { tweens.clear(); });
    }

    void tick() {
        const long long frame = engine::Time::frameCount();
        ++depth;
        // Index loop: callbacks may add tweens (they start next frame).
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            // A tween made in frame 100 gets its first time step in frame 101, even if a callback
            // added it during this loop.
            if (tweens[i].dead || tweens[i].createdFrame >= frame) continue;
            step(i, tweens[i].spec.independentUpdate ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
        }
        --depth;
        // Only the outermost tick erases, since an outer loop may still be holding an index.
        if (depth == 0) std::erase_if(tweens, [](const Running& r) { return r.dead; });
    }

    void step(std::size_t i, float dt) {
        tweens[i].elapsed += dt;
        const float delay = tweens[i].spec.delay;
        if (tweens[i].elapsed < delay) return;
        if (!tweens[i].started) {
            tweens[i].started = true;
            // The callback is copied because it may call play, and a growing vector would move the
            // entry it is stored in.
            if (auto cb = tweens[i].spec.onStart) cb();
            // The start callback may have killed its own tween.
            if (tweens[i].dead) return;
        }
        const float duration = tweens[i].spec.duration;
        // With a delay of 0.2 and a duration of 0.5, an elapsed time of 0.45 gives 0.5. A zero
        // duration jumps straight to the end.
        const float t = duration <= 0.f ? 1.f : std::min(1.f, (tweens[i].elapsed - delay) / duration);
        if (tweens[i].spec.apply) tweens[i].spec.apply(evaluateEase(tweens[i].spec.ease, t));
        if (t >= 1.f && !tweens[i].dead) {
            // Marked before the callback, so the tween already counts as inactive inside it.
            tweens[i].dead = true;
            if (auto cb = tweens[i].spec.onComplete) cb();
        }
    }

    Running* find(std::uint64_t id) {
        for (auto& r : tweens)
            if (r.id == id && !r.dead) return &r;
        return nullptr;
    }
};

Runner& runner() {
    static Runner r;
    return r;
}

constexpr float kPi = 3.14159265358979f;

} // namespace

// Progress is clamped on input, but the back eases leave 0..1 on output: at 0.5, InBack gives
// about -0.09 and OutBack about 1.09.
float evaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::Unset:
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    }
    return t;
}

bool TweenHandle::isActive() const { return id_ != 0 && runner().find(id_) != nullptr; }

void TweenHandle::kill() {
    // Handles store an id rather than a pointer, so one whose tween has ended finds nothing and
    // does nothing.
    if (Running* r = id_ ? runner().find(id_) : nullptr) r->dead = true;
}

TweenHandle UITween::play(TweenSpec spec) {
    Runner& r = runner();
    r.install();
    // Ids start at 1, which leaves 0 for an empty handle.
    Running run{++r.lastId, std::move(spec), engine::Time::frameCount()};
    r.tweens.push_back(std::move(run));
    return TweenHandle(r.lastId);
}

void UITween::killTweensOf(const void* target) {
    if (!target) return;
    for (auto& r : runner().tweens)
        if (r.spec.target == target) r.dead = true;
}

int UITween::activeCount() {
    return static_cast<int>(std::count_if(runner().tweens.begin(), runner().tweens.end(), [](const Running& r) { return !r.dead; }));
}

float UITween::punchOffset(float t, int vibrato, float elasticity) {
    if (t <= 0.f || t >= 1.f) return 0.f;
    // Half-swings of decreasing size; elasticity 1 swings fully past the rest value, 0 never does.
    const float swings = std::max(1, vibrato) + 1.f;
    // A vibrato of 10 makes 11 half-swings; the first peaks near t = 1/22 with an offset of about
    // 0.95.
    const float s = std::sin(t * swings * kPi);
    const float decay = 1.f - t;
    return s >= 0.f ? s * decay : s * decay * std::clamp(elasticity, 0.f, 1.f);
}

// Returns the first point plus `subdivisions` samples per segment: 3 points with 10 steps give 21.
// Empty or single-point input comes back unchanged, since the mirrored ends need two points.
std::vector<engine::Vec3> UITween::catmullRomPath(const std::vector<engine::Vec3>& p, int subdivisions) {
    std::vector<engine::Vec3> out;
    if (p.empty()) return out;
    if (p.size() == 1) return p;
    subdivisions = std::max(1, subdivisions);
    auto at = [&](int i) {
        if (i < 0) return p[0] + (p[0] - p[1]); // mirrored control points at the ends
        if (i >= static_cast<int>(p.size())) {
            const auto n = p.size();
            return p[n - 1] + (p[n - 1] - p[n - 2]);
        }
        return p[static_cast<std::size_t>(i)];
    };
    out.push_back(p[0]);
    for (int seg = 0; seg + 1 < static_cast<int>(p.size()); ++seg) {
        const engine::Vec3 p0 = at(seg - 1), p1 = at(seg), p2 = at(seg + 1), p3 = at(seg + 2);
        // Starts at 1 because the segment's first point is already in the output.
        for (int k = 1; k <= subdivisions; ++k) {
            const float t = static_cast<float>(k) / subdivisions, t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                                  (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3));
        }
    }
    return out;
}

engine::Vec3 UITween::pointAlong(const std::vector<engine::Vec3>& line, float t) {
    if (line.empty()) return engine::Vec3(0.f);
    if (line.size() == 1 || t <= 0.f) return line.front();
    if (t >= 1.f) return line.back();
    float total = 0.f;
    for (std::size_t i = 1; i < line.size(); ++i) total += glm::length(line[i] - line[i - 1]);
    // Walks by length, not by point index. For segments of 1 and 3 at t = 0.5, the target is 2:
    // the first uses up 1, and the result lies a third into the second.
    float want = total * t;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float len = glm::length(line[i] - line[i - 1]);
        if (want <= len && len > 0.f) return line[i - 1] + (line[i] - line[i - 1]) * (want / len);
        want -= len;
    }
    // Reached when rounding leaves a small remainder, or when all points coincide.
    return line.back();
}

} // namespace Vornkit

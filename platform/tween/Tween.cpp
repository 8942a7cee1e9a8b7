/*
 * Runs tweens from a list kept in the current engine, hooked into the world's Animation phase when
 * the first one is made. Each frame update hands the live tweens to advance, which adds the frame
 * time and takes off the delay, and seek then starts, eases, applies and completes them. A handle
 * only points at shared state, so its copies act on the same tween. A sequence is a tween whose
 * seek moves its children, and those leave the list when inserted. Callbacks may create or kill
 * tweens during a step, so update walks a copy and seek tests alive again after starting.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace detail {

struct SequenceEntry {
    // Start in sequence time, with the child's own delay already added.
    double at;
    std::shared_ptr<TweenState> tween;
};

struct TweenState {
    float duration = 0, delay = 0;
    Ease ease = Ease::Unset;
    bool independent = false;
    bool isSequence = false;
    bool nested = false; // driven by a sequence, not by the frame loop
    double elapsed = 0;  // including the delay
    bool started = false, completed = false, killed = false;
    long long createdFrame = 0;
    const void* target = nullptr;
    Ref<Object> guard;
    // Tells a tween made without a guard from one whose guard has been destroyed, as guard.get()
    // is null for both.
    bool guarded = false;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onStart, onUpdate, onComplete;
    std::vector<SequenceEntry> children;
    double lastAppendAt = 0;

    bool alive() const { return !completed && !killed && (!guarded || guard.get()); }
};

} // namespace detail

namespace {
using detail::TweenState;

void markKilled(TweenState& s);

// Time a tween may fall short of its end and still count as complete (float frame times).
constexpr double kEndTolerance = 1e-5;

struct Runner {
    std::vector<std::shared_ptr<TweenState>> tweens;
    bool hooked = false;
};

Runner& runner() {
    return Engine::current().get<Runner>();
}

// Runs for each new tween; the flag keeps a second subscription from advancing everything twice a
// frame.
void installHook() {
    Runner& r = runner();
    if (r.hooked) return;
    r.hooked = true;
    World& w = World::current();
    w.hook(FramePhase::Animation).subscribe([] {
        tween::update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
    // Tweens belong to the world they were made in.
    w.resetting().subscribe([] {
        // Handles can outlive the list, so the states are marked before it is cleared. No
        // completion callbacks run here.
        for (auto& s : runner().tweens)
            markKilled(*s);
        runner().tweens.clear();
    });
}

std::shared_ptr<TweenState> makeState(float duration) {
    installHook();
    Runner& r = runner();
    auto s = std::make_shared<TweenState>();
    s->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
    s->createdFrame = Time::frameCount();
    r.tweens.push_back(s);
    return s;
}

void seek(TweenState& s, double local);

void startIfNeeded(TweenState& s) {
    if (s.started) return;
    // Set before the callbacks, so one that completes this tween does not start it a second time.
    s.started = true;
    if (s.begin) s.begin();
    if (s.onStart) s.onStart();
}

void finish(TweenState& s) {
    // Set before the callback, which therefore sees a finished tween; killing it from there does
    // nothing.
    s.completed = true;
    if (s.onComplete) s.onComplete();
}

// Moves the children of a sequence to sequence time `t`.
void seekChildren(TweenState& s, double t) {
    // Goes by index and copies the pointer because a child's callback may insert into this
    // sequence and reallocate the vector.
    for (std::size_t i = 0; i < s.children.size(); ++i) {
        auto child = s.children[i].tween;
        // A finished child stays at its end, even if the sequence's ease moves its time backwards.
        if (child->killed || child->completed) continue;
        if (t + kEndTolerance < s.children[i].at) continue;
        seek(*child, t - s.children[i].at);
    }
}

// Puts a tween at `local` seconds after its delay: starts it, applies it, completes it.
void seek(TweenState& s, double local) {
    if (!s.alive()) {
        // Makes the loss of the guard permanent in the state.
        if (s.guarded && !s.guard.get()) s.killed = true;
        return;
    }
    startIfNeeded(s);
    // begin or onStart may have killed or completed the tween, and then nothing more may be
    // applied.
    if (!s.alive()) return;
    // With a duration of 0.5, a local time of 0.499995 counts as done and progress becomes exactly
    // 1, so the end value is not missed by a rounding error.
    bool done = local + kEndTolerance >= double(s.duration);
    float progress = done || s.duration <= 0 ? 1.f : static_cast<float>(local / double(s.duration));
    // An unset ease would mean OutQuad, which would distort the timing of all children; a sequence
    // therefore runs linearly unless an ease was set.
    float eased = evaluateEase(s.isSequence && s.ease == Ease::Unset ? Ease::Linear : s.ease, progress);
    if (s.isSequence)
        seekChildren(s, done ? s.duration : eased * s.duration);
    else if (s.apply)
        s.apply(eased);
    if (s.onUpdate) s.onUpdate();
    // apply or onUpdate may have killed the tween; completing it then would call onComplete
    // wrongly or twice.
    if (done && !s.killed) finish(s);
}

// Ends a tween and everything a sequence holds, so no handle to them reads as active.
void markKilled(TweenState& s) {
    s.killed = true;
    for (auto& child : s.children)
        markKilled(*child.tween);
}

void advance(TweenState& s, float scaled, float unscaled) {
    s.elapsed += double(s.independent ? unscaled : scaled);
    // Time beyond the delay carries over: with a delay of 1 and 1.25 seconds elapsed, the tween is
    // placed at 0.25, not at 0.
    if (s.elapsed + kEndTolerance < double(s.delay)) return;
    seek(s, std::max(0.0, s.elapsed - double(s.delay)));
}

} // namespace

// ---------------------------------------------------------------- handle

Tween& Tween::setEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::setDelay(float seconds) {
    if (state_) state_->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    return *this;
}
Tween& Tween::setIndependentUpdate(bool independent) {
    if (state_) state_->independent = independent;
    return *this;
}
Tween& Tween::onStart(std::function<void()> callback) {
    if (state_) state_->onStart = std::move(callback);
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> callback) {
    if (state_) state_->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

void Tween::kill(bool complete) {
    if (!state_ || !state_->alive()) return;
    // Goes through seek, so a tween still in its delay runs begin and onStart first, and a
    // sequence brings its children to their ends. The completed flag survives the kill below, so
    // isComplete stays true.
    if (complete) seek(*state_, state_->duration);
    markKilled(*state_);
}

bool Tween::isActive() const {
    return state_ && state_->alive();
}
bool Tween::isPlaying() const {
    return isActive() && state_->started;
}
bool Tween::isComplete() const {
    return state_ && state_->completed;
}
float Tween::duration() const {
    return state_ ? state_->duration : 0.f;
}
float Tween::elapsed() const {
    return state_ ? static_cast<float>(std::max(0.0, state_->elapsed - double(state_->delay))) : 0.f;
}
const void* Tween::target() const {
    return state_ ? state_->target : nullptr;
}

// ---------------------------------------------------------------- sequence

Sequence::Sequence() : Tween(makeState(0.f)) {
    state_->isSequence = true;
}

Sequence& Sequence::insert(float atSeconds, Tween tween) {
    auto child = tween.state();
    if (!state_ || !child || child == state_) return *this;
    child->nested = true;
    // From here on only the sequence moves the child; left in the list, it would also be advanced
    // by the frame loop.
    std::erase(runner().tweens, child);
    // The delay is read now, so it must be set before inserting. A tween of 2 seconds with a delay
    // of 0.5 inserted at 1 starts at 1.5 and stretches the sequence to at least 3.5.
    double at = std::max(0.f, atSeconds) + child->delay;
    state_->children.push_back({at, child});
    state_->lastAppendAt = at;
    state_->duration = std::max(state_->duration, static_cast<float>(at + double(child->duration)));
    return *this;
}

Sequence& Sequence::append(Tween tween) {
    insert(state_ ? state_->duration : 0.f, std::move(tween));
    return *this;
}

Sequence& Sequence::join(Tween tween) {
    double at = state_ ? state_->lastAppendAt : 0.0;
    if (!state_ || !tween.state()) return *this;
    // insert moves lastAppendAt by the joined tween's delay; restoring it lets several joins line
    // up with the same appended tween.
    double keep = state_->lastAppendAt;
    insert(static_cast<float>(at), std::move(tween));
    state_->lastAppendAt = keep;
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    // A tween without callbacks, there only to lengthen the sequence.
    return append(tween::custom(seconds, nullptr, nullptr));
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    // The callback is passed as begin of a zero-length tween, so it runs once, when sequence time
    // reaches it.
    return append(tween::custom(0.f, std::move(callback), nullptr));
}

// ---------------------------------------------------------------- library

namespace tween {

Tween custom(float duration, std::function<void()> begin, std::function<void(float)> apply,
             const void* target, Ref<Object> guard) {
    auto s = makeState(duration);
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    s->target = target;
    // Recorded while the guard is known to exist; a null guard leaves the tween unbound instead of
    // dead from the start.
    s->guarded = guard.get() != nullptr;
    s->guard = guard;
    return Tween(s);
}

Tween delayedCall(float seconds, std::function<void()> callback) {
    // The wait is all delay and the tween itself has no length, so completing it early also runs
    // the callback.
    return custom(0.f, nullptr, nullptr).setDelay(seconds).onComplete(std::move(callback));
}

int killTarget(const void* target, bool complete) {
    // Tweens made without a target store null, so a null argument would otherwise match all of
    // them.
    if (!target) return 0;
    int n = 0;
    // Completing runs callbacks that may change the list, so the loop walks a copy and checks
    // alive at each tween.
    auto snapshot = runner().tweens;
    for (auto& s : snapshot)
        if (s->target == target && s->alive()) Tween(s).kill(complete), ++n;
    return n;
}

int killAll(bool complete) {
    auto snapshot = runner().tweens;
    int n = 0;
    for (auto& s : snapshot)
        if (s->alive()) Tween(s).kill(complete), ++n;
    runner().tweens.clear();
    return n;
}

int activeCount(const void* target) {
    int n = 0;
    for (auto& s : runner().tweens)
        if (s->alive() && (!target || s->target == target)) ++n;
    return n;
}

void update(float scaledDelta, float unscaledDelta) {
    Runner& r = runner();
    long long frame = Time::frameCount();
    auto snapshot = r.tweens; // callbacks may create or kill tweens
    // The frame check makes a new tween wait for the next frame, so it is not charged for time
    // that passed before it existed.
    for (auto& s : snapshot)
        if (s->alive() && s->createdFrame != frame) advance(*s, scaledDelta, unscaledDelta);
    std::erase_if(r.tweens, [](const std::shared_ptr<TweenState>& s) { return !s->alive(); });
}

} // namespace tween
} // namespace engine

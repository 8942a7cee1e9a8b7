#pragma once
// Tweens: values that change over a duration with an ease, after an optional delay, on scaled
// game time or (setIndependentUpdate) on real time that ignores the time scale. A Tween is a
// handle; the tween runs on its own once created and ends when complete or killed. Sequences
// chain tweens (append), run them together (join) or at given times (insert).
// Every tween is advanced once per frame in the frame loop's Animation phase, starting with the
// frame after it was created. A tween bound to a scene object dies with it.
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct TweenState;
}

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    // true: real time, unaffected by the time scale (it keeps running at time scale 0).
    Tween& setIndependentUpdate(bool independent = true);
    Tween& onStart(std::function<void()> callback);
    Tween& onUpdate(std::function<void()> callback);
    Tween& onComplete(std::function<void()> callback);

    // Stops the tween where it is; with complete it first jumps to the end (and calls onComplete).
    void kill(bool complete = false);
    // Jumps to the end and completes.
    void complete() { kill(true); }
    // Neither completed nor killed.
    bool isActive() const;
    // Active and past its delay.
    bool isPlaying() const;
    bool isComplete() const;
    float duration() const;
    // Seconds since the end of the delay.
    float elapsed() const;
    const void* target() const;
    explicit operator bool() const { return isActive(); }

    const std::shared_ptr<detail::TweenState>& state() const { return state_; }

  protected:
    std::shared_ptr<detail::TweenState> state_;
};

class Sequence : public Tween {
  public:
    Sequence();
    // Runs after everything appended so far.
    Sequence& append(Tween tween);
    // Runs together with the last appended (or inserted) tween.
    Sequence& join(Tween tween);
    // Runs from `atSeconds` after the start of the sequence.
    Sequence& insert(float atSeconds, Tween tween);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& setEase(Ease ease) {
        Tween::setEase(ease);
        return *this;
    }
    Sequence& setDelay(float s) {
        Tween::setDelay(s);
        return *this;
    }
    Sequence& setIndependentUpdate(bool on = true) {
        Tween::setIndependentUpdate(on);
        return *this;
    }
    Sequence& onComplete(std::function<void()> cb) {
        Tween::onComplete(std::move(cb));
        return *this;
    }
    Sequence& onStart(std::function<void()> cb) {
        Tween::onStart(std::move(cb));
        return *this;
    }
};

namespace tween {

// A tween of `duration` seconds that calls apply(eased progress 0..1) every frame. `begin` runs
// once when the delay has passed (to read start values). `target` identifies it for kill();
// `guard` (optional) is a scene object whose destruction kills it.
Tween custom(float duration, std::function<void()> begin, std::function<void(float)> apply,
             const void* target = nullptr, Ref<Object> guard = {});
// Calls `callback` once after `seconds`.
Tween delayedCall(float seconds, std::function<void()> callback);

// Kills every tween with this target (completing them first when asked); returns how many.
int killTarget(const void* target, bool complete = false);
int killAll(bool complete = false);
// Active tweens with this target (nullptr: all active tweens).
int activeCount(const void* target = nullptr);
// Advances every tween by one frame (the frame loop calls it in its Animation phase).
void update(float scaledDelta, float unscaledDelta);

} // namespace tween
} // namespace engine

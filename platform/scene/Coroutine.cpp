/*
 * Runs coroutines from a list of started routines, roots_, and a list of pending waits, waiters_.
 * start() registers a routine and runs it until an awaiter calls wait(); tick() later resumes the
 * waiters that are due, and each routine then waits again or finishes. Stopping only marks the
 * shared RoutineState; the frames are freed later, in sweep(), because a routine may stop itself
 * while its own frame is running.
 */
#include "platform/scene/Coroutine.h"

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace engine {

bool RoutineState::dead() const {
    if (stopped || token.isCancelled()) return true;
    if (!bound) return false;
    Component* c = owner.get();
    return !c || c->isBeingDestroyed() || !c->gameObject().activeInHierarchy();
}

void detail::PromiseBase::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        log::error("Routine stopped by an unknown error");
    }
    if (state) state->stopped = true;
}

// The deadline is fixed when the wait begins: waitSeconds(2) at scaled time 10 yields 12. Frame
// and condition waits get 0, which isDue() does not read for them.
double detail::waitDeadline(CoroutineScheduler::WaitKind kind, double amount) {
    switch (kind) {
    case CoroutineScheduler::WaitKind::ScaledSeconds:
        return Time::time() + amount;
    case CoroutineScheduler::WaitKind::RealSeconds:
        return Time::realtimeSinceStartup() + amount;
    default:
        return 0;
    }
}

CoroutineScheduler& scheduler() {
    return World::current().scheduler();
}

Coroutine startFree(Task<void> task, CancellationToken token) {
    return scheduler().start(std::move(task), nullptr, false, std::move(token));
}

CoroutineScheduler::~CoroutineScheduler() {
    clear();
}

Coroutine CoroutineScheduler::start(Task<void> task, Ref<Component> owner, bool bound,
                                    CancellationToken token) {
    auto handle = task.release();
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->top = handle;
    state->owner = owner;
    state->bound = bound;
    state->token = std::move(token);
    // The promise shares ownership of the state and the state holds the raw frame handle, a cycle
    // that lasts until sweep() destroys the frame.
    handle.promise().state = state;
    roots_.push_back(state);
    resume(handle, state);
    return Coroutine(state);
}

void CoroutineScheduler::wait(std::coroutine_handle<> h, const std::shared_ptr<RoutineState>& state,
                              WaitKind kind, double until, std::function<bool()> condition) {
    // The handle may be a nested task's, not the root's: it is resumed directly, and its
    // final_suspend hands control back to the parent awaiting it.
    waiters_.push_back({h, state, kind, until, Time::frameCount(), std::move(condition)});
}

bool CoroutineScheduler::isDue(const Waiter& w) const {
    // A wait begun in frame 5 is due in frame 6 at the earliest, even waitSeconds(0).
    if (Time::frameCount() <= w.frame && w.kind != WaitKind::Condition) return false;
    switch (w.kind) {
    case WaitKind::Frame:
        return true;
    case WaitKind::ScaledSeconds:
        // The margin absorbs rounding in the clock: a deadline of 12 is met at 11.9999999995.
        return Time::time() >= w.until - 1e-9;
    case WaitKind::RealSeconds:
        return Time::realtimeSinceStartup() >= w.until - 1e-9;
    case WaitKind::Condition:
        return Time::frameCount() > w.frame && w.condition();
    }
    return false;
}

void CoroutineScheduler::resume(std::coroutine_handle<> h, const std::shared_ptr<RoutineState>& state) {
    if (state->dead()) return;
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
}

void CoroutineScheduler::tick() {
    // Split the list in place (the due ones leave it), so a frame allocates nothing.
    due_.clear();
    // With A and C still waiting and B due between them, A stays in slot 0, C moves to slot 1 and
    // the tail from kept = 2 is erased.
    std::size_t kept = 0;
    for (Waiter& w : waiters_) {
        // Asked before isDue(), so a condition is not called once its owner is gone and its
        // references may dangle.
        if (w.state->dead()) continue;
        if (isDue(w))
            due_.push_back(std::move(w));
        else if (&waiters_[kept++] != &w)
            waiters_[kept - 1] = std::move(w);
    }
    waiters_.erase(waiters_.begin() + static_cast<std::ptrdiff_t>(kept), waiters_.end());
    // Resuming may add waiters; they go into waiters_, not the list being walked.
    for (Waiter& w : due_)
        resume(w.handle, w.state);
    due_.clear();
    sweep();
}

void CoroutineScheduler::stopOwnedBy(const Component* owner) {
    for (auto& r : roots_)
        if (r->bound && r->owner.get() == owner) r->stopped = true;
}

// Frees the frames of routines that finished or were stopped (never while one is running).
void CoroutineScheduler::sweep() {
    if (resumeDepth_ > 0) return;
    std::erase_if(waiters_, [](const Waiter& w) { return w.state->dead(); });
    // Frames are destroyed only after the walk, since destructors in them may call back into the
    // scheduler and change roots_. This list also keeps each state alive while its frame drops its
    // own reference.
    std::vector<std::shared_ptr<RoutineState>> gone;
    std::erase_if(roots_, [&](const std::shared_ptr<RoutineState>& r) {
        if (!r->finished && !r->dead()) return false;
        gone.push_back(r);
        return true;
    });
    for (auto& r : gone) {
        r->stopped = true;
        // Nested tasks go too: a Task held in this frame destroys its own handle in turn.
        if (r->top) r->top.destroy();
        r->top = {};
    }
}

void CoroutineScheduler::clear() {
    // The sweep frees only routines that are dead or finished, so each one is marked first.
    for (auto& r : roots_)
        r->stopped = true;
    int depth = resumeDepth_;
    resumeDepth_ = 0;
    sweep();
    resumeDepth_ = depth;
    waiters_.clear();
}

} // namespace engine

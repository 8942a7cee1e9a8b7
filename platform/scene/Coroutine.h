#pragma once
// Coroutines on C++20 coroutines. A routine is a function returning Task<> (or Task<T>) that
// waits with co_await: nextFrame(), waitSeconds() (scaled time), waitRealtime() (real time,
// unaffected by the time scale), until(condition), or another Task it awaits to completion.
// A routine started by a component stops when that component is destroyed or its object is
// deactivated; a free routine stops only through its cancellation token. Every wait but until()
// lasts at least one frame.
//
// GCC 12 destroys the temporaries of a co_await expression twice when the routine suspends
// there. Keep such temporaries trivial: pass until() a named callable or a lambda that captures
// only references and plain values, and give a task whose arguments are temporaries a name
// before awaiting it (auto t = fadeOut(std::string("x")); co_await t;).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"

namespace engine {

class Component;

// Cancels the free routines it was given to. Copies share one flag.
class CancellationToken {
  public:
    CancellationToken() : flag_(std::make_shared<bool>(false)) {}
    void cancel() { *flag_ = true; }
    bool isCancelled() const { return *flag_; }

  private:
    std::shared_ptr<bool> flag_;
};

// Shared state of one started routine and every task it awaits.
struct RoutineState {
    std::coroutine_handle<> top;
    CancellationToken token;
    Ref<Component> owner;
    bool bound = false;
    bool stopped = false;
    bool finished = false;
    // True when the routine should not run any further.
    bool dead() const;
};

// An awaited task hands control to its awaiter and back by symmetric transfer, which WebAssembly
// can only do with its tail calls. Without them (the browser build for older browsers) the
// awaiter starts the task itself and goes on at once when it finished without waiting; a task
// that waited resumes its awaiter when it ends.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define TF_COROUTINE_NO_TAIL_CALLS 1
#endif

namespace detail {
struct PromiseBase {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> continuation;
#ifdef TF_COROUTINE_NO_TAIL_CALLS
    bool startedByAwaiter = false; // running inside its awaiter's await_suspend
#endif
    std::suspend_always initial_suspend() noexcept {
        return {};
    }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
#ifdef TF_COROUTINE_NO_TAIL_CALLS
        template <class P> void await_suspend(std::coroutine_handle<P> h) noexcept {
            auto& p = h.promise();
            if (p.continuation) {
                if (!p.startedByAwaiter) p.continuation.resume();
                return;
            }
            if (p.state) p.state->finished = true;
        }
#else
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.state) p.state->finished = true;
            return std::noop_coroutine();
        }
#endif
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept {
        return {};
    }
    void unhandled_exception() noexcept;
};

// How a routine hands back its result: the value it co_returns, or nothing for Task<>.
template <class T> struct ValuePromise : PromiseBase {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
};
struct VoidPromise : PromiseBase {
    void return_void() {}
};
} // namespace detail

template <class T = void> class [[nodiscard]] Task {
  public:
    struct promise_type
        : std::conditional_t<std::is_void_v<T>, detail::VoidPromise, detail::ValuePromise<T>> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() {
        if (h_) h_.destroy();
    }

    bool await_ready() const noexcept { return !h_ || h_.done(); }
#ifdef TF_COROUTINE_NO_TAIL_CALLS
    template <class P> bool await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& p = h_.promise();
        p.state = parent.promise().state;
        p.continuation = parent;
        p.startedByAwaiter = true;
        h_.resume();
        p.startedByAwaiter = false;
        return !h_.done(); // finished already: the awaiter goes on without suspending
    }
#else
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().state = parent.promise().state;
        h_.promise().continuation = parent;
        return h_;
    }
#endif
    T await_resume() noexcept(std::is_void_v<T>) {
        if constexpr (!std::is_void_v<T>)
            return h_ && h_.promise().value ? std::move(*h_.promise().value) : T{};
    }

    Handle release() {
        return std::exchange(h_, {});
    }

  private:
    Handle h_;
};

// A started routine: ask whether it still runs, or stop it.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool isRunning() const { return state_ && !state_->finished && !state_->dead(); }
    void stop() {
        if (state_) state_->stopped = true;
    }

  private:
    std::shared_ptr<RoutineState> state_;
};

// Keeps the waiting routines and resumes them once per frame.
class CoroutineScheduler {
  public:
    ~CoroutineScheduler();
    // Starts a routine: it runs at once up to its first wait.
    Coroutine start(Task<void> task, Ref<Component> owner, bool bound, CancellationToken token);
    // Resumes every routine whose wait is over (called once per frame after the updates).
    void tick();
    // Stops the routines bound to this component.
    void stopOwnedBy(const Component* owner);
    // Stops and frees every routine.
    void clear();
    std::size_t runningCount() const { return roots_.size(); }

    enum class WaitKind { Frame, ScaledSeconds, RealSeconds, Condition };
    void wait(std::coroutine_handle<> h, const std::shared_ptr<RoutineState>& state, WaitKind kind,
              double until, std::function<bool()> condition = {});

  private:
    struct Waiter {
        std::coroutine_handle<> handle;
        std::shared_ptr<RoutineState> state;
        WaitKind kind;
        double until;
        long long frame;
        std::function<bool()> condition;
    };
    bool isDue(const Waiter& w) const;
    void resume(std::coroutine_handle<> h, const std::shared_ptr<RoutineState>& state);
    void sweep();

    std::vector<Waiter> waiters_;
    std::vector<Waiter> due_; // the waiters resumed this frame
    std::vector<std::shared_ptr<RoutineState>> roots_;
    int resumeDepth_ = 0;
};

CoroutineScheduler& scheduler();

// Starts a free routine, stopped only through the token.
Coroutine startFree(Task<void> task, CancellationToken token = {});

namespace detail {
template <CoroutineScheduler::WaitKind Kind> struct TimedWait {
    double amount;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};
template <class F> struct ConditionWait {
    F condition;
    bool await_ready() { return static_cast<bool>(condition()); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        scheduler().wait(h, h.promise().state, CoroutineScheduler::WaitKind::Condition, 0,
                         [this] { return static_cast<bool>(condition()); });
    }
    void await_resume() const noexcept {}
};
double waitDeadline(CoroutineScheduler::WaitKind kind, double amount);
} // namespace detail

template <CoroutineScheduler::WaitKind Kind>
template <class P>
void detail::TimedWait<Kind>::await_suspend(std::coroutine_handle<P> h) {
    scheduler().wait(h, h.promise().state, Kind, waitDeadline(Kind, amount));
}

inline auto nextFrame() {
    return detail::TimedWait<CoroutineScheduler::WaitKind::Frame>{0};
}
inline auto waitSeconds(double seconds) {
    return detail::TimedWait<CoroutineScheduler::WaitKind::ScaledSeconds>{seconds};
}
inline auto waitRealtime(double seconds) {
    return detail::TimedWait<CoroutineScheduler::WaitKind::RealSeconds>{seconds};
}
inline auto waitMilliseconds(int ms) {
    return waitRealtime(ms / 1000.0);
}
// Resumes on the first frame (checked now, then once per frame) that the condition holds.
template <class F> auto until(const F& condition) {
    return detail::ConditionWait<F>{condition};
}

} // namespace engine

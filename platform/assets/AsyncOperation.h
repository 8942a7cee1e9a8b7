#pragma once
// The result of an asynchronous load: finishes on a later frame with success or failure.
// Callers poll isDone(), add a completion callback, or wait in a routine with
// co_await engine::until([&op] { return op.isDone(); }) (capture by reference: see Coroutine.h).
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class AsyncStatus { Pending, Succeeded, Failed };

template <class T> class AsyncOperation {
  public:
    AsyncOperation() : state_(std::make_shared<State>()) {}

    bool isDone() const { return state_->status != AsyncStatus::Pending; }
    bool succeeded() const { return state_->status == AsyncStatus::Succeeded; }
    AsyncStatus status() const { return state_->status; }
    // The loaded value (empty or null until it succeeded).
    const T& result() const { return state_->result; }
    // Called once when the operation finishes (at once when it already has).
    void onCompleted(std::function<void(const AsyncOperation&)> callback) const {
        if (isDone())
            callback(*this);
        else
            state_->callbacks.push_back(std::move(callback));
    }

    // Used by the loader.
    void finish(AsyncStatus status, T result) const {
        if (isDone()) return;
        state_->status = status;
        state_->result = std::move(result);
        auto callbacks = std::move(state_->callbacks);
        for (auto& cb : callbacks)
            cb(*this);
    }

  private:
    struct State {
        AsyncStatus status = AsyncStatus::Pending;
        T result{};
        std::vector<std::function<void(const AsyncOperation&)>> callbacks;
    };
    std::shared_ptr<State> state_;
};

} // namespace engine

#pragma once
// Multicast events: any number of listeners subscribe with a callback and unsubscribe with the
// handle they got. Invoking calls a snapshot of the list, so listeners may (un)subscribe inside.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventHandle = std::uint64_t;

template <class... Args> class Event {
  public:
    using Callback = std::function<void(Args...)>;

    EventHandle subscribe(Callback cb) {
        writable().push_back({++lastHandle_, std::move(cb)});
        return lastHandle_;
    }
    void unsubscribe(EventHandle handle) {
        // Handles only grow, so the list is in handle order.
        auto it = std::lower_bound(listeners_->begin(), listeners_->end(), handle,
                                   [](const Entry& e, EventHandle h) { return e.handle < h; });
        if (it == listeners_->end() || it->handle != handle) return;
        const auto index = it - listeners_->begin();
        List& list = writable();
        list.erase(list.begin() + index);
    }
    void clear() { listeners_ = std::make_shared<List>(); }
    bool hasSubscribers() const { return !listeners_->empty(); }
    std::size_t subscriberCount() const { return listeners_->size(); }

    void invoke(Args... args) const {
        auto snapshot = listeners_;
        for (const Entry& e : *snapshot)
            e.callback(args...);
    }
    void operator()(Args... args) const { invoke(args...); }

  private:
    struct Entry {
        EventHandle handle;
        Callback callback;
    };
    using List = std::vector<Entry>;
    // The list to change: copied only while an invoke walks it (its snapshot shares it), so that
    // a scene of many listeners subscribes and leaves without copying them all each time.
    List& writable() {
        if (listeners_.use_count() > 1) listeners_ = std::make_shared<List>(*listeners_);
        return *listeners_;
    }
    std::shared_ptr<List> listeners_ = std::make_shared<List>();
    EventHandle lastHandle_ = 0;
};

} // namespace engine

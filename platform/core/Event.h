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
        auto list = std::make_shared<List>(*listeners_);
        list->push_back({++lastHandle_, std::move(cb)});
        listeners_ = std::move(list);
        return lastHandle_;
    }
    void unsubscribe(EventHandle handle) {
        auto list = std::make_shared<List>(*listeners_);
        std::erase_if(*list, [&](const Entry& e) { return e.handle == handle; });
        listeners_ = std::move(list);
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
    std::shared_ptr<List> listeners_ = std::make_shared<List>();
    EventHandle lastHandle_ = 0;
};

} // namespace engine

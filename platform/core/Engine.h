#pragma once
// The engine instance: it owns the state of every engine service (the scene world, physics,
// renderer, input, time, tweens, UI routing, preference store, audio, services) and the game's
// single instances, so that two games can run side by side in one process. Services find their
// state through the current engine; the application creates one, makes it current and keeps it
// for its run. A process that never makes an engine current gets one made on first use.
//
// The state lives in slots, made on first use and keyed by a number that each kind of state
// takes once per process (`Engine::get<T>()` for a service's state type, `PerEngine<T>` for a
// value declared as a static), so a folder low in the engine needs to know nothing of those above.
#include "platform/core/Event.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine {
  public:
    Engine();
    // Shuts the services down with this engine current meanwhile: `shuttingDown` first (the world
    // destroys its objects), then every slot in the reverse order of its making. The engine
    // current before is current again after (none, if that was this one).
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the services use now.
    static Engine& current() { return current_ ? *current_ : fallback(); }
    static Engine* currentOrNull() { return current_; }
    // From now on services use this engine's state.
    void makeCurrent() { current_ = this; }

    // This engine's T, made (default-constructed) on first use.
    template <class T> T& get() { return slot<T>(typeSlot<T>()); }
    // This engine's T if it has been made, else nullptr.
    template <class T> T* find() const { return existing<T>(typeSlot<T>()); }

    // The state kept under slot `id` (ids come from allocateSlot), made from `make` on first use.
    template <class T, class Make> T& slot(std::size_t id, Make&& make) {
        if (id < slots_.size() && slots_[id]) return *static_cast<Held<T>&>(*slots_[id]).value;
        return store<T>(id, std::unique_ptr<T>(make()));
    }
    template <class T> T& slot(std::size_t id) {
        return slot<T>(id, [] { return new T(); });
    }
    template <class T> T* existing(std::size_t id) const {
        if (id >= slots_.size() || !slots_[id]) return nullptr;
        return static_cast<Held<T>&>(*slots_[id]).value.get();
    }

    // A new slot number (from 1), for a kind of state kept once per engine.
    static std::size_t allocateSlot();
    // What value() finds in a PerEngine not constructed yet: a static read before its turn.
    [[noreturn]] static void failUnconstructed();
    // Raised by the destructor before any service shuts down.
    Event<>& shuttingDown() { return shuttingDown_; }

  private:
    friend class EngineScope;
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T> struct Held : Holder { std::unique_ptr<T> value; };
    template <class T> static std::size_t typeSlot() {
        static const std::size_t id = allocateSlot();
        return id;
    }

    template <class T> T& store(std::size_t id, std::unique_ptr<T> value) {
        if (id >= slots_.size()) slots_.resize(id + 1);
        auto held = std::make_unique<Held<T>>();
        held->value = std::move(value);
        T& ref = *held->value;
        slots_[id] = std::move(held);
        made_.push_back(id);
        return ref;
    }
    static Engine& fallback();

    // The only process-wide pointer of the engine: which instance the services use.
    static inline Engine* current_ = nullptr;
    std::vector<std::unique_ptr<Holder>> slots_; // by slot number; empty until made
    std::vector<std::size_t> made_;              // slot numbers in the order they were made
    Event<> shuttingDown_;
};

// Makes an engine current for a scope, then puts back the one that was.
class EngineScope {
  public:
    explicit EngineScope(Engine& engine) : previous_(Engine::currentOrNull()) { engine.makeCurrent(); }
    ~EngineScope() { Engine::current_ = previous_; }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

  private:
    Engine* previous_;
};

// The operators of a value that lives in the current engine: `Self::value()` finds it.
template <class Self, class T> class EngineValueOps {
  public:
    operator T&() const { return self().value(); }
    // A pointer-like value (a reference, a pointer) is reached through; any other value is pointed at.
    T& operator->() const requires(std::is_pointer_v<T> || requires(T & t) { t.operator->(); }) {
        return self().value();
    }
    T* operator->() const requires(!std::is_pointer_v<T> && !requires(T & t) { t.operator->(); }) {
        return &self().value();
    }
    T& operator=(T v) const { return self().value() = std::move(v); }
    // What a reference, a pointer or a function held here offers, called on the current engine's.
    template <class U = T> auto operator*() const -> decltype(*std::declval<U&>()) { return *self().value(); }
    auto get() const requires requires(T& t) { t.get(); }
    { return self().value().get(); }
    void reset() const requires requires(T& t) { t.reset(); }
    { self().value().reset(); }
    explicit operator bool() const requires std::is_class_v<T> && requires(T& t) { static_cast<bool>(t); }
    { return static_cast<bool>(self().value()); }
    template <class... A>
    requires std::is_invocable_v<T&, A...> std::invoke_result_t<T&, A...>
    operator()(A&&... args) const { return self().value()(std::forward<A>(args)...); }
    template <class U> T& operator+=(U&& v) const { return self().value() += std::forward<U>(v); }
    template <class U> T& operator-=(U&& v) const { return self().value() -= std::forward<U>(v); }
    T& operator++() const { return ++self().value(); }
    T operator++(int) const { return self().value()++; }
    T& operator--() const { return --self().value(); }
    T operator--(int) const { return self().value()--; }

    friend bool operator==(const Self& a,
                           const T& b) requires std::is_class_v<T> && std::equality_comparable<T> {
        return a.value() == b;
    }

  private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// A value that each engine keeps its own of, declared like a static: `static inline
// PerEngine<int> count{0};` reads and writes the current engine's count, starting from 0 in each
// engine. The declaration itself never changes (its initial value and its slot number).
template <class T> class PerEngine : public EngineValueOps<PerEngine<T>, T> {
  public:
    PerEngine() = default;
    explicit PerEngine(T initial) : initial_(std::move(initial)) {}
    PerEngine(const PerEngine&) = delete;
    using EngineValueOps<PerEngine<T>, T>::operator=;

    // The current engine's value.
    T& value() const {
        if (id_ == 0) Engine::failUnconstructed();
        return Engine::current().slot<T>(id_, [this] {
            if constexpr (std::is_copy_constructible_v<T>)
                return initial_ ? new T(*initial_) : new T();
            else
                return new T();
        });
    }

  private:
    std::optional<T> initial_;
    std::size_t id_ = Engine::allocateSlot();
};

// Another name for a value kept per engine, such as a member of a per-engine record:
// `static inline EngineAlias<int> count{[]() -> int& { return Record::current().count; }};`.
template <class T> class EngineAlias : public EngineValueOps<EngineAlias<T>, T> {
  public:
    explicit constexpr EngineAlias(T& (*find)()) : find_(find) {}
    EngineAlias(const EngineAlias&) = delete;
    using EngineValueOps<EngineAlias<T>, T>::operator=;
    T& value() const { return find_(); }

  private:
    T& (*find_)();
};

// An event that each engine keeps its own of, declared like a static event
// (`static inline EngineEvent<int> changed;`), with Event's own calls.
template <class... Args> class EngineEvent {
  public:
    using Callback = typename Event<Args...>::Callback;
    EventHandle subscribe(Callback cb) const { return event().subscribe(std::move(cb)); }
    void unsubscribe(EventHandle handle) const { event().unsubscribe(handle); }
    void clear() const { event().clear(); }
    bool hasSubscribers() const { return event().hasSubscribers(); }
    std::size_t subscriberCount() const { return event().subscriberCount(); }
    void invoke(Args... args) const { event().invoke(args...); }
    void operator()(Args... args) const { event().invoke(args...); }
    Event<Args...>& event() const { return event_.value(); }
    operator Event<Args...>&() const { return event(); }

  private:
    PerEngine<Event<Args...>> event_;
};

} // namespace engine

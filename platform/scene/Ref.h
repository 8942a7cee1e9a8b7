#pragma once
// A weak reference to a scene object: reads as empty once the object has been destroyed, so
// "if it still exists" is a single test.
#include "platform/scene/Object.h"

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

// Reports a dereference of an empty reference and ends the program: a caller that must have the
// object has a bug when it is gone, and a null dereference would only hide where.
[[noreturn]] void failEmptyRef(const char* type);

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr once it has been destroyed (or when never set).
    T* get() const {
        if (!handle_ || !handle_->object) return nullptr;
        return static_cast<T*>(handle_->object);
    }
    // The object; an empty reference ends the program with a logged error (a caller that may
    // find it gone tests the reference or uses get()).
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = get();
        if (!object) failEmptyRef(typeid(T).name());
        return *object;
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { handle_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::shared_ptr<ObjectHandle> handle_;
};

} // namespace engine

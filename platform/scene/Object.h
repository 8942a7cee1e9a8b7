#pragma once
// Base of everything a scene owns (game objects, transforms, components). Each object carries a
// shared handle that weak references read; the handle empties when the object is destroyed.
#include <memory>

namespace engine {

class Object;

struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
  public:
    Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
    virtual ~Object() { handle_->object = nullptr; }
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

  protected:
    // Empties every weak reference to this object (before its memory is freed).
    void expireReferences() { handle_->object = nullptr; }

  private:
    std::shared_ptr<ObjectHandle> handle_;
};

} // namespace engine

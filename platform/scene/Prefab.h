#pragma once
// Templates of object trees. A Prefab is a named builder that makes a fresh copy of a tree each
// time it is instantiated; instantiate(GameObject&) copies a live tree with its components
// (those whose type allows copying). In both cases awake() runs once the whole tree exists.
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Prefab {
  public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab() = default;
    Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(build_); }

    // A new tree under `parent` (or at the scene root) at the parent's origin; nullptr for an
    // empty template.
    GameObject* instantiate(Transform* parent = nullptr) const;
    GameObject* instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;

  private:
    std::string name_;
    Builder build_;
};

// A copy of a live object tree, placed under `parent` (scene root when null) with the same local
// values; components that cannot be copied are left out with a warning.
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

} // namespace engine

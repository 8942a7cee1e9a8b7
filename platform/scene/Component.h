#pragma once
// A component: behaviour attached to a game object. Lifecycle, in order: awake (when the object
// is first active), onEnable, start (before the first update), then every frame fixedUpdate (per
// physics step), update, lateUpdate; onDisable, onDestroy. Physics reports contacts and triggers
// through the collision callbacks after each physics step.
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Coroutine;
template <class T> class Task;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component&) = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    // Added to an object (a component made on its own, as a test may, has none).
    bool attached() const { return gameObject_ != nullptr; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Destroy has been called on this component or its object; it goes at the end of the frame.
    bool isBeingDestroyed() const;

    template <class T> T* getComponent() const;

    // Starts a coroutine bound to this component: it stops when the component is destroyed or
    // its object is deactivated. The coroutine runs at once up to its first wait.
    Coroutine startCoroutine(Task<void> task);
    void stopAllCoroutines();

    // Named delayed calls on scaled time, cancelled with the component.
    void invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    // Repeats every `repeatSeconds` after the first call.
    void invokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    // Runs as soon as the component is attached to its object, before awake and even on an
    // inactive object or inside an awake batch: a single-instance component publishes itself
    // here, so a builder can reach it the moment it has added it.
    virtual void onAdded() {}

    // Lifecycle callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationFocus(bool focused) {}

    // Physics callbacks, delivered after each physics step.
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onCollisionStay(const Collision& collision) {}
    virtual void onCollisionExit(const Collision& collision) {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onJointBreak(float breakForce) {}

    // A copy of this component for instantiating a copy of its object; nullptr when the type
    // cannot be copied (derive from Cloneable<T> to allow it).
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // Called on the copy after its whole object tree exists.
    virtual void onCloned(const Component& original) {}

  private:
    friend class GameObject;
    friend class World;
    void runEnable();
    void runDisable();
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable has run without a matching onDisable
    bool destroyQueued_ = false;
    bool destroyed_ = false;
};

// Lets a component type be copied when its object is instantiated as a copy.
template <class Derived, class Base = Component> class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine

#include "platform/scene/GameObject.h"

template <class T> T* engine::Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

#pragma once
// A game object: a name, a tag, a layer, an active switch, a transform and its components.
// Objects are owned by the world; code keeps Ref<GameObject> to them. Destroy takes effect at
// the end of the frame.
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Component;

namespace scene_detail {
// dynamic_cast<T*>(c), which walks the component type's bases comparing type names on every call,
// answered from what it gave for the last components of the same type: each thread keeps, per
// T, the answer for a few types (a type decides it). A component that is a T derived from
// Component is then reached with a static cast.
template <class T, class C> T* componentAs(C* c) {
    struct Known {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    thread_local Known known[16];
    const std::type_info* type = &typeid(*c);
    Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 16];
    if (k.type != type) {
        T* cast = dynamic_cast<T*>(c);
        k = {type, cast != nullptr};
        return cast;
    }
    if (!k.is) return nullptr;
    if constexpr (std::is_base_of_v<C, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}
} // namespace scene_detail

class GameObject : public Object {
  public:
    // Creates an active object at the root of the scene, or under `parent`.
    static GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = scene_detail::componentAs<T>(c.get()); t && !isGone(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = scene_detail::componentAs<T>(c.get()); t && !isGone(*c)) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first; inactive objects only on request.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T> T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().getComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds a component copied from another object's (its lifecycle flags start afresh).
    void attachCopy(std::unique_ptr<Component> component);

    // Keeps this object (it must be a root) alive when another scene is loaded.
    void dontDestroyOnLoad();
    bool survivesSceneLoad() const { return survivesSceneLoad_; }
    // Destroy has been called; the object goes at the end of the frame.
    bool isBeingDestroyed() const { return destroyQueued_; }

    // Searches of the whole scene.
    static GameObject* find(std::string_view name); // active objects only
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name);
    void attach(std::unique_ptr<Component> component);
    void awakenComponents();
    void refreshActive(bool parentActive);
    void onParentChanged();
    static bool isGone(const Component& c);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>())
            out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject().collectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // becomes true once it joins the world active
    bool survivesSceneLoad_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    bool inWorld_ = false; // false for templates kept outside the scene
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (with its children) or a component at the end of the frame, or after
// `delaySeconds` of scaled time. Null is ignored.
void destroy(GameObject* object, float delaySeconds = 0.f);
void destroy(Component* component, float delaySeconds = 0.f);
// Destroys at once (tests and tools; game code uses destroy()).
void destroyImmediate(GameObject* object);

template <class T> T* findObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false);

} // namespace engine

#include "platform/scene/World.h"

template <class T> T* engine::findObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::current().forEachObject([&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        found = go.getComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> engine::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::current().forEachObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (T* t : go.getComponents<T>())
            out.push_back(t);
    });
    return out;
}

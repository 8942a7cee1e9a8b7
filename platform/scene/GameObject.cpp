/*
 * Attaches components to objects and drives their awake, enable and disable callbacks from one
 * derived flag, activeInHierarchy_. Switching an object or moving it to another parent leads to
 * refreshActive, which recomputes that flag and passes a change down to the children. Awakening
 * happens at once, or is queued with the world while it is batching. Searches and destruction are
 * handed to the current World.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, Transform* parent) {
    return World::current().createObject(std::move(name), parent);
}

bool GameObject::isGone(const Component& c) {
    return c.destroyed_;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warning("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; kept " +
                     std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // It would be registered and awoken on an object that is freed at the next compaction.
    TF_ASSERT(!destroyed_, "a component added to a destroyed object");
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    World& world = World::current();
    world.registerComponent(c);
    // The component is already stored and knows its object here, so onAdded can use gameObject()
    // and getComponent().
    c.onAdded();
    if (!activeInHierarchy_) return;
    if (world.batching())
        world.queueAwake(*this);
    else
        awakenComponents();
}

void GameObject::attachCopy(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The copy constructor brings over the original's flags, and a set awoken_ would make
    // awakenComponents skip awake. enabled_ is left alone, so a copy of a disabled component stays
    // disabled.
    c.awoken_ = c.started_ = c.enabledCalled_ = c.destroyQueued_ = c.destroyed_ = false;
    attach(std::move(component));
}

// Runs awake and onEnable for every component of this object that has not had them yet.
void GameObject::awakenComponents() {
    // awake may add components and reallocate the vector, hence the index and the size read on
    // every pass.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        // Tested again because awake may have disabled or destroyed the component, deactivated the
        // object, or already caused onEnable to run.
        if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_ && !c.destroyed_) c.runEnable();
    }
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    // A root has no parent to ask, so inWorld_ stands in for it.
    refreshActive(p ? p->gameObject().activeInHierarchy_ : inWorld_);
}

void GameObject::onParentChanged() {
    const Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy_ : inWorld_);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && inWorld_ && !destroyed_;
    // Children depend on this object only through activeInHierarchy_, so an unchanged value ends
    // the walk: a switched-off child under a newly activated parent stays false and its subtree is
    // not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World& world = World::current();
    if (now) {
        if (world.batching())
            world.queueAwake(*this);
        else
            awakenComponents();
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            // Coroutines stop even on components that were never enabled; onDisable runs only to
            // match an earlier onEnable.
            world.scheduler().stopOwnedBy(&c);
            if (c.enabledCalled_) c.runDisable();
        }
    }
    // Passes the member rather than `now`, since a callback above may have switched the object
    // again.
    for (std::size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().refreshActive(activeInHierarchy_);
}

void GameObject::dontDestroyOnLoad() {
    // Called on a child, this marks the root; the child's own flag does not change.
    GameObject& root = transform_.root().gameObject();
    root.survivesSceneLoad_ = true;
}

GameObject* GameObject::find(std::string_view name) {
    GameObject* found = nullptr;
    World::current().forEachObject([&](GameObject& go) {
        if (!found && go.activeInHierarchy() && go.name() == name) found = &go;
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::current().forEachObject([&](GameObject& go) {
        if (!found && go.activeInHierarchy() && go.tag() == tag) found = &go;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::current().forEachObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.tag() == tag) out.push_back(&go);
    });
    return out;
}

void destroy(GameObject* object, float delaySeconds) {
    if (object) World::current().queueDestroy(*object, delaySeconds);
}
void destroy(Component* component, float delaySeconds) {
    if (component) World::current().queueDestroy(*component, delaySeconds);
}
void destroyImmediate(GameObject* object) {
    if (object) World::current().destroyNow(*object);
}

} // namespace engine

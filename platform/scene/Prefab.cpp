/*
 * Builds object trees in two ways, by running a prefab's builder on a new root or by copying an
 * existing tree object by object. Each instantiate wraps its work in an awake batch, so components
 * attached meanwhile are queued instead of woken one by one. For copies, onCloned runs between the
 * copying and the end of the batch.
 */
#include "platform/scene/Prefab.h"

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <typeinfo>
#include <vector>

namespace engine {

GameObject* Prefab::instantiate(Transform* parent) const {
    if (!build_) return nullptr;
    World& world = World::current();
    world.beginAwakeBatch();
    GameObject& root = GameObject::create(name_, parent);
    build_(root);
    world.endAwakeBatch();
    return &root;
}

GameObject* Prefab::instantiate(Vec3 position, Quat rotation, Transform* parent) const {
    if (!build_) return nullptr;
    World& world = World::current();
    world.beginAwakeBatch();
    GameObject& root = GameObject::create(name_, parent);
    // Set before the builder runs, so the builder already sees the root in its place.
    root.transform().setPositionAndRotation(position, rotation);
    build_(root);
    world.endAwakeBatch();
    return &root;
}

namespace {

struct ClonePair {
    const Component* original;
    Component* copy;
};

// Recurses parent first, so the copied parent exists when its children are created under it. Each
// copied component is appended to pairs beside its original.
GameObject& copyTree(const GameObject& original, Transform* parent, std::vector<ClonePair>& pairs) {
    GameObject& copy = GameObject::create(original.name(), parent);
    copy.setTag(original.tag());
    copy.setLayer(original.layer());
    const Transform& t = original.transform();
    copy.transform().setLocalPosition(t.localPosition());
    copy.transform().setLocalRotation(t.localRotation());
    copy.transform().setLocalScale(t.localScale());
    copy.setActive(original.activeSelf());
    for (const auto& c : original.components()) {
        std::unique_ptr<Component> dup = c->clone();
        if (!dup) {
            log::warning(std::string("Component ") + typeid(*c).name() + " of '" + original.name() +
                         "' cannot be copied; left out");
            continue;
        }
        Component* raw = dup.get();
        copy.attachCopy(std::move(dup));
        pairs.push_back({c.get(), raw});
    }
    for (Transform* child : t.children())
        copyTree(child->gameObject(), &copy.transform(), pairs);
    return copy;
}

} // namespace

GameObject& instantiate(const GameObject& original, Transform* parent) {
    World& world = World::current();
    world.beginAwakeBatch();
    std::vector<ClonePair> pairs;
    GameObject& copy = copyTree(original, parent, pairs);
    // Waits for the whole tree, so a component's onCloned can reach copies of objects that come
    // later in the walk.
    for (auto& p : pairs)
        p.copy->onCloned(*p.original);
    world.endAwakeBatch();
    return copy;
}

GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    World& world = World::current();
    world.beginAwakeBatch();
    std::vector<ClonePair> pairs;
    GameObject& copy = copyTree(original, parent, pairs);
    // Replaces the local position and rotation copied from the original with ones derived from
    // world values; the copied scale stays.
    copy.transform().setPositionAndRotation(position, rotation);
    for (auto& p : pairs)
        p.copy->onCloned(*p.original);
    world.endAwakeBatch();
    return copy;
}

} // namespace engine

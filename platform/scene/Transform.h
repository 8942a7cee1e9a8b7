#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the ordered list of
// its children. World values are computed from the chain of parents once and cached until this
// transform or one above it changes.
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform : public Object {
  public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject& gameObject() const { return *gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(math::euler(degrees)); }
    // The world scale, ignoring shear.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    void setForward(Vec3 dir) { setRotation(math::lookRotation(dir)); }
    void lookAt(Vec3 worldPoint, Vec3 up = math::kUp);
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the local axes.
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * math::euler(eulerDegrees)); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    Vec3 transformVector(Vec3 local) const;

    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves this transform under a new parent (nullptr: the scene root). With worldPositionStays
    // the world pose is kept, else the local values are.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    bool isChildOf(const Transform& ancestor) const;
    // Child by name, or by path "a/b/c"; nullptr when absent.
    Transform* find(std::string_view path) const;

    // Incremented on every change of this transform's local values.
    unsigned version() const { return version_; }
    // Changes whenever the world pose may have changed (this transform or one above it changed).
    std::uint64_t worldStamp() const {
        if (worldDirty_) refreshWorld();
        return worldStamp_;
    }
    // Counts changes to any transform: while it stands still, no world pose has changed.
    static std::uint64_t changeCount() { return changeCount_; }

  private:
    friend class GameObject;
    friend class World;
    void detachFromParent();
    // Marks the cached world pose of this transform and everything below it stale.
    void invalidateWorld();
    void markWorldStale();
    // Brings the cached world pose up to date (parents first).
    void refreshWorld() const;
    const Mat4& worldMatrix() const {
        if (worldDirty_) refreshWorld();
        return worldMatrix_;
    }

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_ = math::identity();
    Vec3 localScale_{1};
    unsigned version_ = 0;
    // The cached world pose; a clean transform always has clean parents, so a stale one has a
    // stale subtree and invalidation stops at the first transform that is already stale.
    mutable bool worldDirty_ = true;
    std::uint64_t worldStamp_ = 0; // the change count when the world pose last went stale
    static inline PerEngine<std::uint64_t> changeCount_{0}; // each engine counts its own
    mutable Mat4 worldMatrix_{1};
    mutable Quat worldRotation_ = math::identity();
    mutable Vec3 worldScale_{1};
};

} // namespace engine

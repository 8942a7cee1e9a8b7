/*
 * Keeps local position, rotation and scale as the source and derives world values from them on
 * demand. A local setter bumps version_ and marks the subtree stale; a later read through
 * worldMatrix() has refreshWorld rebuild the cache, parent before child. World setters convert
 * into the parent's space and end in the local setters. Parent links are stored on both sides, in
 * parent_ and children_, so setParent and detachFromParent change the two together.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace engine {

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
    invalidateWorld();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    ++version_;
    invalidateWorld();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
    invalidateWorld();
}

void Transform::invalidateWorld() {
    // Raised first, because markWorldStale copies the count into worldStamp_.
    ++changeCount_;
    markWorldStale();
}

void Transform::markWorldStale() {
    // A stale transform was not read since it went stale: its subtree is stale as well and not
    // read since either, so every stamp in it already differs from anything a reader has seen.
    if (worldDirty_) return;
    worldDirty_ = true;
    worldStamp_ = changeCount_;
    for (Transform* c : children_)
        c->markWorldStale();
}

void Transform::refreshWorld() const {
    const Mat4 local = math::trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->worldMatrix(); // refreshes the parent's rotation and scale too
        worldMatrix_ = parent_->worldMatrix_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Scales multiply axis by axis, with rotation left out: a parent at (2, 2, 2) and a local
        // (1, 3, 1) give (2, 6, 2).
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

Vec3 Transform::position() const {
    return Vec3(worldMatrix()[3]);
}

Quat Transform::rotation() const {
    worldMatrix();
    return worldRotation_;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    worldMatrix();
    return worldScale_;
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - position();
    if (glm::length(dir) > 1e-6f) setRotation(math::lookRotation(dir, up));
}

Mat4 Transform::localToWorldMatrix() const {
    return worldMatrix();
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(worldMatrix() * Vec4(local, 1.f));
}

// Undoes each level from the root down, taking off translation, then rotation, then scale. With no
// parent or rotation, position (1, 0, 0) and scale 2, the point (5, 0, 0) becomes (2, 0, 0). An
// axis with scale 0 gives 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 s = localScale_;
    Vec3 inv(s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0);
    return inv * (glm::inverse(localRotation_) * (p - localPosition_));
}

Vec3 Transform::transformVector(Vec3 local) const {
    return Vec3(worldMatrix() * Vec4(local, 0.f));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    invalidateWorld();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return; // would make a loop
    // Read before detaching, since afterwards these would be computed without the old parent.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    invalidateWorld();
    if (worldPositionStays) {
        setPosition(p);
        setRotation(r);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // Divides out the new parent's scale: world 6 under a parent at 2 becomes local 3. An axis
        // where the parent is 0 takes the world value.
        setLocalScale(Vec3(ps.x ? s.x / ps.x : s.x, ps.y ? s.y / ps.y : s.y, ps.z ? s.z / ps.z : s.z));
    }
    ++version_;
    // Comes last because it can run component callbacks, which then find the new links and
    // placement already set.
    gameObject_->onParentChanged();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return World::current().rootIndex(*gameObject_);
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings: in A, B, C, moving A to 5
    // clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Follows the first child that matches each part, without going back to try a namesake. An empty
// path returns this transform, "a/" gives the same result as "a", and a part with no match gives
// nullptr.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

} // namespace engine

/*
 * Turns anchors, pivot and size delta into a laid-out size and a local position, and answers
 * geometry queries from them. applyLayout refreshes the cached size and anchor point. rectSize and
 * the corner queries bring the layout up to date first, while screenToLocal and
 * containsScreenPoint work with the last layout as it stands.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine {

void RectTransform::stretchToParent() {
    anchorMin_ = Vec2(0.f);
    anchorMax_ = Vec2(1.f);
    sizeDelta_ = Vec2(0.f);
}

Vec2 RectTransform::anchoredPosition() const {
    return Vec2(transform().localPosition()) - anchorPoint_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec3 local = transform().localPosition();
    transform().setLocalPosition(Vec3(anchorPoint_ + p, local.z));
}

float RectTransform::rotation() const {
    return transform().localEulerAngles().z;
}

void RectTransform::setRotation(float degrees) {
    transform().setLocalEulerAngles(Vec3(0.f, 0.f, degrees));
}

void RectTransform::applyLayout(Vec2 parentSize, Vec2 parentPivot) {
    // In a parent 800 wide, anchors 0.25 and 0.75 with a size delta of -20 give 800 * 0.5 - 20 =
    // 380.
    size_ = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The anchor point lies between the two anchors where the pivot lies inside the rectangle,
    // measured in the parent's units from the parent's pivot.
    Vec2 anchorFraction = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    Vec2 newAnchorPoint = parentSize * (anchorFraction - parentPivot);
    // Read before anchorPoint_ changes: the offset is derived from the old anchor point and would
    // shift if taken after it.
    Vec2 anchored = anchoredPosition();
    anchorPoint_ = newAnchorPoint;
    Vec3 local = transform().localPosition();
    Vec3 wanted(anchorPoint_ + anchored, local.z);
    if (wanted != local) transform().setLocalPosition(wanted);
}

void RectTransform::ensureLayout() const {
    Canvas* c = canvas();
    // Outside a canvas the queries answer from the stored size, which starts at 100 by 100.
    if (!c) return;
    // The canvas's own layout passes over hidden objects; this one is laid out on the way.
    if (gameObject().activeInHierarchy())
        c->layout();
    else
        c->layoutThrough(const_cast<RectTransform&>(*this)); // the layout's results are kept here
}

Vec2 RectTransform::rectSize() const {
    ensureLayout();
    return size_;
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    ensureLayout();
    Vec2 lo = localMin(), hi = localMax();
    const Transform& t = transform();
    auto world = [&](Vec2 p) { return Vec2(t.transformPoint(Vec3(p, 0.f))); };
    return {world(lo), world({lo.x, hi.y}), world(hi), world({hi.x, lo.y})};
}

ScreenRect RectTransform::screenRect() const {
    auto c = screenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c)
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    return Vec2(transform().inverseTransformPoint(Vec3(screen, 0.f)));
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    // Testing in local units keeps the hit area exact for a rotated rectangle; points on the edges
    // count as inside.
    Vec2 p = screenToLocal(screen), lo = localMin(), hi = localMax();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

GameObject& rect(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& go = GameObject::create(name, &parent);
    auto& r = go.addComponent<RectTransform>();
    r.setAnchors(anchor, anchor);
    // The anchor point is still zero here, so `pos` becomes the local position; the first layout
    // reads it back as the offset and adds the real anchor point.
    r.setAnchoredPosition(pos);
    r.setSizeDelta(size);
    return go;
}

} // namespace engine

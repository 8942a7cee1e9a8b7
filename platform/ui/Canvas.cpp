/*
 * Keeps a list of enabled canvases in the current engine and lays out their trees from the root
 * down. layoutAll takes the active root canvases in draw order; layout fits each root to the
 * screen, and layoutChildren then passes every parent's finished size and pivot to its children.
 * Nested canvases hand layout to the outermost one. Hidden subtrees are skipped until
 * layoutThrough is asked for a rectangle inside one.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/OrientedRect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Every enabled canvas, in the order they were enabled.
struct Canvases {
    std::vector<Canvas*> list;
};
std::vector<Canvas*>& registry() {
    return Engine::current().get<Canvases>().list;
}
} // namespace

float Canvas::scaleFactorFor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    // The reference turned as the screen is: its shorter side along the screen's shorter side.
    const float refShort = std::min(reference.x, reference.y), refLong = std::max(reference.x, reference.y);
    // The smaller ratio wins so that the reference fits on both sides. For a 1440x3200 screen and
    // a 1080x1920 reference the ratios are 1.33 and 1.67; 1.33 is used, and the canvas measures
    // 1080x2400 units.
    const float shortSide = std::min(screen.x, screen.y), longSide = std::max(screen.x, screen.y);
    return std::min(shortSide / refShort, longSide / refLong);
}

float Canvas::scaleFactor() const {
    return scaleFactorFor(Vec2(Screen::width(), Screen::height()), referenceResolution);
}

float Canvas::pointsToUnits(float points) const {
    // Points become pixels, then units: 44 points at a screen scale of 3 are 132 pixels, or 99
    // units at a scale factor of 4/3.
    return points * Screen::scale() / scaleFactor();
}

Vec2 Canvas::size() const {
    return Vec2(Screen::width(), Screen::height()) / scaleFactor();
}

void Canvas::awake() {
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    UiEvents::installFrameHooks();
}

void Canvas::onEnable() {
    auto& r = registry();
    // A canvas enabled again after being disabled goes to the end, and so draws later among
    // equals.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::onDisable() {
    std::erase(registry(), this);
}

void Canvas::onDestroy() {
    // The list holds raw pointers, so no entry may outlive its canvas; erasing one already gone
    // does nothing.
    std::erase(registry(), this);
}

std::vector<Canvas*> Canvas::activeCanvases() {
    std::vector<Canvas*> out;
    // Nested canvases are left out because their outer canvas lays them out.
    for (Canvas* c : registry())
        if (c->isActiveAndEnabled() && !c->parentCanvas()) out.push_back(c);
    // The sort must be stable to keep the order of enabling among canvases with equal
    // sortingOrder.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::layoutAll() {
    for (Canvas* c : activeCanvases())
        c->layout();
}

void Canvas::layout() {
    if (Canvas* outer = parentCanvas()) return outer->layout();
    RectTransform* rect = getComponent<RectTransform>();
    if (!rect) return;
    float s = scaleFactor();
    Vec2 screen(Screen::width(), Screen::height());
    // The root covers the screen: its pivot at the screen centre, canvas units scaled to pixels.
    Transform& t = transform();
    rect->anchorPoint_ = Vec2(0.f);
    rect->pivot_ = Vec2(0.5f);
    // Set before the children are laid out, as their anchors are resolved against this size.
    rect->size_ = screen / s;
    if (t.localPosition() != Vec3(screen * 0.5f, 0.f)) t.setLocalPosition(Vec3(screen * 0.5f, 0.f));
    if (t.localScale() != Vec3(s, s, 1.f)) t.setLocalScale(Vec3(s, s, 1.f));
    if (t.localRotation() != math::identity()) t.setLocalRotation(math::identity());
    layoutChildren(t, *rect);
}

void Canvas::layoutChildren(Transform& parent, const RectTransform& rect) {
    for (Transform* child : parent.children()) {
        if (!child->gameObject().activeSelf()) continue; // laid out when it is shown again
        RectTransform* childRect = child->gameObject().getComponent<RectTransform>();
        // An object without a rectangle ends the descent, so nothing below it is laid out either.
        if (!childRect) continue;
        // Runs before applyLayout, so that the layout uses what it sets on the rectangle.
        if (auto* oriented = child->gameObject().getComponent<OrientedRect>()) oriented->apply(*childRect);
        childRect->applyLayout(rect.size_, rect.pivot_);
        layoutChildren(*child, *childRect);
    }
}

void Canvas::layoutThrough(RectTransform& rect) {
    // Brings the visible part up to date first, since the hidden part starts from its sizes.
    layout();
    Canvas* root = this;
    while (Canvas* outer = root->parentCanvas())
        root = outer;
    // The rectangles from `rect` up to the root canvas (a plain object between them: no layout).
    std::vector<RectTransform*> path;
    for (Transform* t = &rect.transform(); t != &root->transform(); t = t->parent()) {
        RectTransform* r = t ? t->gameObject().getComponent<RectTransform>() : nullptr;
        // Also reached when the walk runs out of parents because the rectangle is not under this
        // root.
        if (!r) return;
        path.push_back(r);
    }
    const RectTransform* parent = root->getComponent<RectTransform>();
    if (!parent) return;
    bool hidden = false;
    // The path was gathered upwards, so it is walked in reverse to finish each parent before its
    // child. The step moves parent along even for the visible levels that are skipped.
    for (auto r = path.rbegin(); r != path.rend(); parent = *r++) {
        // Once one level is inactive, everything below it was skipped by layout too, so the flag
        // stays set.
        hidden = hidden || !(*r)->gameObject().activeSelf();
        if (!hidden) continue;
        if (auto* oriented = (*r)->gameObject().getComponent<OrientedRect>()) oriented->apply(**r);
        (*r)->applyLayout(parent->size_, parent->pivot_);
    }
}

Canvas* Canvas::parentCanvas() const {
    // The search starts at the parent object, so a canvas does not find itself.
    Transform* p = transform().parent();
    return p ? p->gameObject().getComponentInParent<Canvas>() : nullptr;
}

std::pair<Vec2, Vec2> Canvas::safeAreaAnchors() {
    ScreenRect a = Screen::safeArea();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Without usable sizes the anchors cover the whole screen, which also avoids dividing by zero.
    // Otherwise, on a 1080x2400 screen, a full-width safe area from y 60 with height 2220 gives
    // (0, 0.025) and (1, 0.95).
    if (a.width <= 0 || a.height <= 0 || w <= 0 || h <= 0) return {Vec2(0.f), Vec2(1.f)};
    return {Vec2(a.x / w, a.y / h), Vec2((a.x + a.width) / w, (a.y + a.height) / h)};
}

} // namespace engine

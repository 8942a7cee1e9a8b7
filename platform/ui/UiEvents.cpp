#include "platform/ui/UiEvents.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct PointerState {
    bool held = false;
    Vec2 position{0.f};
    PointerEventData data;
    Ref<GameObject> pressTarget, clickTarget, dragTarget;
    std::vector<Ref<GameObject>> hovered; // the hit object and its parents, innermost first
};

PointerState& state() {
    static PointerState s;
    return s;
}

// Topmost first: the graphics of every active canvas in reverse draw order.
void collectGraphics(Transform& t, std::vector<Graphic*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (Graphic* g : go.getComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* c : t.children())
        collectGraphics(*c, out);
}

template <class Handler> Handler* handlerOn(GameObject& go) {
    for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && !c->isBeingDestroyed())
            if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
    return nullptr;
}

// The nearest object from `go` upwards that receives this kind of event.
template <class Handler> GameObject* receiverFrom(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (handlerOn<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

template <class Handler, class Call> void send(GameObject* go, Call call) {
    if (!go) return;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && !c->isBeingDestroyed())
            if (auto* h = dynamic_cast<Handler*>(c.get())) call(*h);
}

void updateHover(GameObject* hit) {
    PointerState& s = state();
    std::vector<Ref<GameObject>> now;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        now.emplace_back(&t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* go) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == go; });
    };
    for (const Ref<GameObject>& old : s.hovered)
        if (old && !contains(now, old.get()))
            send<PointerExitHandler>(old.get(), [&](PointerExitHandler& h) { h.onPointerExit(s.data); });
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(s.hovered, it->get()))
            send<PointerEnterHandler>(it->get(), [&](PointerEnterHandler& h) { h.onPointerEnter(s.data); });
    s.hovered = std::move(now);
}

void press(GameObject* hit) {
    PointerState& s = state();
    s.data.pressPosition = s.position;
    s.data.dragging = false;
    s.pressTarget = receiverFrom<PointerDownHandler>(hit);
    s.clickTarget = receiverFrom<PointerClickHandler>(hit);
    s.dragTarget = receiverFrom<DragHandler>(hit);
    s.data.pressed = s.pressTarget ? s.pressTarget : s.clickTarget;
    send<PointerDownHandler>(s.pressTarget.get(), [&](PointerDownHandler& h) { h.onPointerDown(s.data); });
}

void drag() {
    PointerState& s = state();
    GameObject* target = s.dragTarget.get();
    if (!target) return;
    if (!s.data.dragging) {
        if (glm::length(s.position - s.data.pressPosition) < UiEvents::kDragThreshold) return;
        s.data.dragging = true;
        send<DragHandler>(target, [&](DragHandler& h) { h.onBeginDrag(s.data); });
    }
    if (s.data.delta != Vec2(0.f)) send<DragHandler>(target, [&](DragHandler& h) { h.onDrag(s.data); });
}

void release(GameObject* hit) {
    PointerState& s = state();
    send<PointerUpHandler>(s.pressTarget.get(), [&](PointerUpHandler& h) { h.onPointerUp(s.data); });
    GameObject* clickNow = receiverFrom<PointerClickHandler>(hit);
    if (clickNow && clickNow == s.clickTarget.get())
        send<PointerClickHandler>(clickNow, [&](PointerClickHandler& h) { h.onPointerClick(s.data); });
    if (s.data.dragging) send<DragHandler>(s.dragTarget.get(), [&](DragHandler& h) { h.onEndDrag(s.data); });
    s.data.dragging = false;
    s.pressTarget.reset();
    s.clickTarget.reset();
    s.dragTarget.reset();
    s.data.pressed.reset();
}

} // namespace

Graphic* UiEvents::raycast(Vec2 screen) {
    std::vector<Canvas*> canvases = Canvas::activeCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->layout();
        std::vector<Graphic*> graphics;
        collectGraphics((*c)->transform(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget || !CanvasGroup::blocksRaycastsAt((*g)->gameObject())) continue;
            RectTransform* rect = (*g)->getComponent<RectTransform>();
            if (rect && rect->containsScreenPoint(screen)) return *g;
        }
    }
    return nullptr;
}

void UiEvents::process(Vec2 position, bool held) {
    PointerState& s = state();
    s.data.delta = position - s.position;
    s.position = position;
    s.data.position = position;
    Graphic* g = raycast(position);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    updateHover(hit);
    if (held && !s.held) press(hit);
    s.held = held;
    if (held)
        drag();
    else if (s.pressTarget || s.clickTarget || s.dragTarget)
        release(hit);
}

bool UiEvents::isPointerOverUi() {
    return raycast(state().position) != nullptr;
}

void UiEvents::reset() {
    state() = PointerState{};
}

void UiEvents::installFrameHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World& w = World::current();
    w.hook(FramePhase::Input).subscribe([] { process(Input::mousePosition(), Input::getMouseButton(0)); });
    w.hook(FramePhase::AfterAnimation).subscribe([] { Canvas::layoutAll(); });
    w.resetting().subscribe([] { reset(); });
}

} // namespace engine

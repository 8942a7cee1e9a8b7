/*
 * Turns pointer positions and held flags into enter, exit, down, up, click and drag calls on scene
 * components. For each pointer, processPointer() finds the topmost graphic, updates the hover
 * chain, then starts, continues or ends a press; an event goes to the nearest object upwards that
 * has an active handler of its kind. The state lives in one Routing per engine, keyed by pointer
 * id, and carries over between frames, so a press gets its up event only when a later call reports
 * the pointer released or, in processAll(), missing.
 */
#include "platform/ui/UiEvents.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNavigator.h"

#include <algorithm>
#include <map>
#include <vector>

namespace engine {
namespace {

struct RoutedPointer {
    // The state from the previous call: a press starts only where this is false and the new state
    // is true.
    bool held = false;
    Vec2 position{0.f};
    PointerEventData data;
    // Found once at the press and kept until release, so a drag goes on reaching its object after
    // the pointer has left it.
    Ref<GameObject> pressTarget, clickTarget, dragTarget;
    std::vector<Ref<GameObject>> hovered; // the hit object and its parents, innermost first
};

// Every pointer is routed on its own, so one finger can hold the joystick while another presses
// a button; each keeps its own press, drag and hover.
struct Routing {
    std::map<int, RoutedPointer> pointers;
    Vec2 primary{0.f}; // where the primary pointer is (what isPointerOverUi asks about)
};

Routing& routing() {
    return Engine::current().get<Routing>();
}

// Topmost first: the graphics of every active canvas in reverse draw order.
void collectGraphics(Transform& t, std::vector<Graphic*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (Graphic* g : go.getComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    // Children follow their parent, so the list is filled in draw order; callers walk it from the
    // back to meet the topmost graphic first.
    for (Transform* c : t.children())
        collectGraphics(*c, out);
}

template <class Handler> Handler* handlerOn(GameObject& go) {
    // Disabled handlers do not count, so receiverFrom() passes over an object that has no other
    // and goes on to its parent.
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
    // Every matching component on this one object gets the call; nothing is passed on to the
    // parents.
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && !c->isBeingDestroyed())
            if (auto* h = dynamic_cast<Handler*>(c.get())) call(*h);
}

// Compares the old and new parent chains, so only the difference gets events. Moving from button A
// to button B in the same panel sends an exit to A and an enter to B, while the panel, in both
// chains, hears nothing.
void updateHover(RoutedPointer& s, GameObject* hit) {
    std::vector<Ref<GameObject>> now;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        now.emplace_back(&t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* go) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == go; });
    };
    for (const Ref<GameObject>& old : s.hovered)
        if (old && !contains(now, old.get()))
            send<PointerExitHandler>(old.get(), [&](PointerExitHandler& h) { h.onPointerExit(s.data); });
    // Walked backwards so that parents are entered before their children; the exits above run from
    // the innermost outwards.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(s.hovered, it->get()))
            send<PointerEnterHandler>(it->get(), [&](PointerEnterHandler& h) { h.onPointerEnter(s.data); });
    s.hovered = std::move(now);
}

void press(RoutedPointer& s, GameObject* hit) {
    s.data.pressPosition = s.position;
    s.data.dragging = false;
    // The three receivers are looked up separately and may differ: a button can take the click
    // while an object further up takes the drag.
    s.pressTarget = receiverFrom<PointerDownHandler>(hit);
    s.clickTarget = receiverFrom<PointerClickHandler>(hit);
    s.dragTarget = receiverFrom<DragHandler>(hit);
    // Set before the down call, so the handler already finds it in the data.
    s.data.pressed = s.pressTarget ? s.pressTarget : s.clickTarget;
    send<PointerDownHandler>(s.pressTarget.get(), [&](PointerDownHandler& h) { h.onPointerDown(s.data); });
}

void drag(RoutedPointer& s) {
    GameObject* target = s.dragTarget.get();
    if (!target) return;
    if (!s.data.dragging) {
        // Measured from where the press began, so slow movement adds up: 6 by 7 pixels is about
        // 9.2 and still no drag, 6 by 8 is exactly 10 and starts one.
        if (glm::length(s.position - s.data.pressPosition) < UiEvents::kDragThreshold) return;
        s.data.dragging = true;
        send<DragHandler>(target, [&](DragHandler& h) { h.onBeginDrag(s.data); });
    }
    // The frame that begins a drag also sends its first onDrag; a pointer held still sends none.
    if (s.data.delta != Vec2(0.f)) send<DragHandler>(target, [&](DragHandler& h) { h.onDrag(s.data); });
}

void release(RoutedPointer& s, GameObject* hit) {
    send<PointerUpHandler>(s.pressTarget.get(), [&](PointerUpHandler& h) { h.onPointerUp(s.data); });
    // A click needs the same receiver under the pointer at press and at release; sliding off a
    // button before letting go gives it an up but no click.
    GameObject* clickNow = receiverFrom<PointerClickHandler>(hit);
    if (clickNow && clickNow == s.clickTarget.get())
        send<PointerClickHandler>(clickNow, [&](PointerClickHandler& h) { h.onPointerClick(s.data); });
    // Sent last and before the flag is cleared, so the up and click handlers can still see that
    // this press was a drag.
    if (s.data.dragging) send<DragHandler>(s.dragTarget.get(), [&](DragHandler& h) { h.onEndDrag(s.data); });
    s.data.dragging = false;
    // With the targets empty, the next frame of a pointer that is not held does not release again.
    s.pressTarget.reset();
    s.clickTarget.reset();
    s.dragTarget.reset();
    s.data.pressed.reset();
}

} // namespace

std::vector<Graphic*> UiEvents::raycastTargets() {
    std::vector<Graphic*> out;
    std::vector<Canvas*> canvases = Canvas::activeCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->layout();
        std::vector<Graphic*> graphics;
        collectGraphics((*c)->transform(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget && CanvasGroup::blocksRaycastsAt((*g)->gameObject())) out.push_back(*g);
    }
    return out;
}

// The first of raycastTargets() under the point. Every canvas is laid out as there, but a
// graphic's groups are asked only once the point is inside it, and the walk stops at the hit.
Graphic* UiEvents::raycast(Vec2 screen) {
    std::vector<Canvas*> canvases = Canvas::activeCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        (*c)->layout();
    std::vector<Graphic*> graphics;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        graphics.clear();
        collectGraphics((*c)->transform(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget) continue;
            RectTransform* rect = (*g)->getComponent<RectTransform>();
            if (rect && rect->containsScreenPoint(screen) &&
                CanvasGroup::blocksRaycastsAt((*g)->gameObject()))
                return *g;
        }
    }
    return nullptr;
}

void UiEvents::submit(GameObject& target) {
    // A local pointer, never stored in Routing: the press and hover of the real pointers stay as
    // they are, and no enter or exit is sent.
    RoutedPointer s;
    s.data.pointerId = kSubmitPointer;
    if (const RectTransform* rect = target.getComponent<RectTransform>()) {
        const ScreenRect r = rect->screenRect();
        // The middle of the target: x 100 and width 60 give 130.
        s.position = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    s.data.position = s.position;
    press(s, &target);
    release(s, &target);
}

void UiEvents::process(Vec2 position, bool held) {
    routing().primary = position;
    processPointer(0, position, held);
}

void UiEvents::processPointer(int pointerId, Vec2 position, bool held) {
    RoutedPointer& s = routing().pointers[pointerId];
    s.data.pointerId = pointerId;
    // A new pointer's entry starts at (0, 0), so its first delta is its whole position. A press in
    // that same call still sends no drag, since the press position equals the current one.
    s.data.delta = position - s.position;
    s.position = position;
    s.data.position = position;
    Graphic* g = raycast(position);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    // Hover comes before the press, so a finger that has just landed enters the object before
    // pressing it.
    updateHover(s, hit);
    if (held && !s.held) press(s, hit);
    s.held = held;
    if (held)
        drag(s);
    else if (s.pressTarget || s.clickTarget || s.dragTarget)
        release(s, hit);
}

void UiEvents::processAll(const std::vector<PointerState>& pointers, Vec2 primary) {
    Routing& r = routing();
    r.primary = primary;
    for (const PointerState& p : pointers)
        processPointer(p.id, p.position, p.held);
    // A pointer that is gone (a lifted finger, reported released last frame) leaves what it hovered.
    for (auto it = r.pointers.begin(); it != r.pointers.end();) {
        const int id = it->first;
        const bool present =
            std::any_of(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
        if (present) {
            ++it;
            continue;
        }
        // Released over nothing: the targets get their up and end of drag, but no click.
        if (it->second.held || it->second.pressTarget || it->second.clickTarget || it->second.dragTarget)
            release(it->second, nullptr);
        updateHover(it->second, nullptr);
        it = r.pointers.erase(it);
    }
}

bool UiEvents::isPointerOverUi() {
    // Tests the canvases as they are now, not the hit from the last routing, so it is right for a
    // screen opened since.
    return raycast(routing().primary) != nullptr;
}

void UiEvents::reset() {
    // Drops everything silently: no up, exit or end of drag is sent.
    routing() = Routing{};
}

namespace {
// Whether this engine's world calls us yet (its phase hooks outlive a reset).
struct HooksInstalled {
    bool yes = false;
};
} // namespace

void UiEvents::installFrameHooks() {
    bool& installed = Engine::current().get<HooksInstalled>().yes;
    if (installed) return;
    installed = true;
    World& w = World::current();
    w.hook(FramePhase::Input).subscribe([] { processAll(Input::pointers(), Input::mousePosition()); });
    UiNavigator::installFrameHook(); // after the pointer, in the same phase
    // Laid out again after animation, since the Input phase ran before this frame's changes.
    w.hook(FramePhase::AfterAnimation).subscribe([] { Canvas::layoutAll(); });
    w.resetting().subscribe([] { reset(); });
}

} // namespace engine

/*
 * Each lateUpdate puts the ring at floorHeight under the fighter's hip and the label at the screen
 * point over its head. Both are hidden once VersusMatch no longer counts the seat as in; the label
 * also needs a camera.
 */
#include "game/versus/VersusMarker.h"

#include "game/combat/Redirector.h"
#include "game/versus/VersusMatch.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

engine::Color VersusMarker::seatColor(int seat) {
    static const engine::Color colors[] = {
        {0.93f, 0.25f, 0.22f, 1}, {0.2f, 0.5f, 0.95f, 1}, {0.98f, 0.8f, 0.15f, 1}, {0.3f, 0.8f, 0.35f, 1}};
    // The cast comes before the remainder, so a negative seat still gives a valid index: -1 wraps
    // to the largest size_t and picks entry 3, while seat 4 picks entry 0 again.
    return colors[static_cast<std::size_t>(seat) % 4];
}

void VersusMarker::lateUpdate() {
    VersusMatch* match = VersusMatch::Main.get();
    Redirector* r = fighter.get();
    const bool in = r && match && match->isIn(seat);
    engine::Transform* hip = in ? r->hip() : nullptr;
    if (engine::GameObject* g = ring.get()) {
        g->setActive(hip != nullptr);
        if (hip) g->transform().setPosition({hip->position().x, floorHeight, hip->position().z});
    }
    engine::RectTransform* l = label.get();
    if (!l) return;
    engine::Camera* cam = camera.get();
    engine::Transform* head = in ? r->headPoint() : nullptr;
    l->gameObject().setActive(head && cam);
    if (!head || !cam) return;
    engine::Vec3 screen = cam->worldToScreenPoint(head->position() + engine::Vec3(0, 0.55f, 0));
    // The label is anchored at its parent's pivot: its position is the point in the parent's units.
    engine::Transform* parent = l->transform().parent();
    auto* area = parent ? parent->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (area) l->setAnchoredPosition(area->screenToLocal({screen.x, screen.y}));
}

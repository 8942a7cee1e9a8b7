#include "platform/ui/Joystick.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
// Shortens v to max without turning it: (3, 4) with max 1 has length 5 and becomes (0.6, 0.8). The
// len > 0 test keeps a zero vector out of the division.
Vec2 clampLength(Vec2 v, float max) {
    float len = glm::length(v);
    return len > max && len > 0 ? v * (max / len) : v;
}
} // namespace

Joystick& Joystick::create(Transform& parent, Vec2 anchoredPosition, float diameter) {
    GameObject& go = GameObject::create("Joystick", &parent);
    auto& rect = go.addComponent<RectTransform>();
    rect.setAnchors(Vec2(0.f), Vec2(0.f));
    rect.setSizeDelta(Vec2(diameter));
    rect.setAnchoredPosition(anchoredPosition);
    auto& base = go.addComponent<Image>();
    base.color = Color{0.1f, 0.12f, 0.18f, 0.55f};
    base.cornerRadius = diameter * 0.5f;

    // Ring drawn inside the base so it reads as a pad at phone size.
    GameObject& ring = GameObject::create("Ring", &go.transform());
    ring.addComponent<RectTransform>().setSizeDelta(Vec2(diameter * 0.62f));
    auto& ringImage = ring.addComponent<Image>();
    ringImage.color = Color{1.f, 1.f, 1.f, 0.12f};
    ringImage.cornerRadius = diameter * 0.31f;
    ringImage.raycastTarget = false;

    // The holder's scale turns stick units ([-1, 1]) into canvas units of the base radius.
    float radius = diameter * 0.5f;
    GameObject& holder = GameObject::create("Holder", &go.transform());
    // A rectangle of zero size at the centre of the base, so the handle's anchor point is that
    // same centre and its local position (0, 0) means a centred stick.
    holder.addComponent<RectTransform>().setSizeDelta(Vec2(0.f));
    holder.transform().setLocalScale(Vec3(radius, radius, 1.f));

    GameObject& handle = GameObject::create("Handle", &holder.transform());
    // Sizes under the holder are in stick units, so the radius is divided out: a diameter of 360
    // gives 151.2 / 180 = 0.84, which the holder's scale draws as 151.2 canvas units.
    float handleSize = diameter * 0.42f / radius;
    handle.addComponent<RectTransform>().setSizeDelta(Vec2(handleSize));
    auto& knob = handle.addComponent<Image>();
    knob.color = Color{0.95f, 0.96f, 1.f, 0.92f};
    knob.cornerRadius = handleSize * 0.5f;
    knob.raycastTarget = false;

    return go.addComponent<Joystick>();
}

// Looked up by object names, so "Holder" and "Handle" must match those given in create(); callers
// handle a null result.
Transform* Joystick::handle() const {
    return transform().find("Holder/Handle");
}

Vec2 Joystick::direction() const {
    Transform* h = handle();
    return h ? Vec2(h->localPosition()) : Vec2(0.f);
}

void Joystick::setStick(Vec2 stick) {
    Transform* h = handle();
    if (!h) return;
    stick = clampLength(stick, handleRange);
    // The dead zone cuts without rescaling: with 0.2, a length of 0.19 gives zero and 0.2 stays
    // 0.2.
    if (glm::length(stick) < deadZone) stick = Vec2(0.f);
    Vec3 p(stick, 0.f);
    if (h->localPosition() != p) h->setLocalPosition(p);
}

// The holder's inverse transform undoes position and scale at once: a point half a base radius
// right of the centre becomes (0.5, 0).
void Joystick::moveHandleTo(Vec2 screen) {
    Transform* h = handle();
    if (!h || !h->parent()) return;
    setStick(Vec2(h->parent()->inverseTransformPoint(Vec3(screen, 0.f))));
}

void Joystick::update() {
    // A held stick follows the finger every frame, also within the drag threshold.
    if (held_)
        moveHandleTo(heldPosition());
    else if (followsKeys)
        setStick(Input::moveAxis());
}

// Where the finger holding the stick is now: each player's thumb on a shared screen moves only
// its own stick.
Vec2 Joystick::heldPosition() const {
    for (const PointerState& p : Input::pointers())
        if (p.id == pointerId_) return p.position;
    return Input::mousePosition();
}

void Joystick::onDisable() {
    // Otherwise a stick disabled during a press would still count as held when enabled again,
    // until a release arrived.
    held_ = false;
    setStick(Vec2(0.f));
}

void Joystick::onPointerDown(PointerEventData& e) {
    held_ = true;
    pointerId_ = e.pointerId;
    moveHandleTo(e.position);
}

void Joystick::onDrag(PointerEventData& e) {
    // A drag that goes on after onDisable() has cleared held_ is ignored until the next press.
    if (held_) moveHandleTo(e.position);
}

void Joystick::onPointerUp(PointerEventData&) {
    held_ = false;
    setStick(Vec2(0.f));
}

} // namespace engine

/*
 * Pointer events set the pressed and hovered flags, and applyTint() turns them into a tint.
 * Re-tinting in lateUpdate() also picks up changes to interactable or to a group above.
 */
#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && CanvasGroup::interactableAt(gameObject());
}

void Button::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Image>();
}

void Button::lateUpdate() {
    applyTint();
}

void Button::applyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!isInteractable())
        g->setTint(disabledColor);
    else
        g->setTint(isPressed() ? pressedColor : normalColor);
}

void Button::onDisable() {
    pressed_ = hovered_ = false;
    applyTint();
}

void Button::onPointerDown(PointerEventData&) {
    pressed_ = isInteractable();
    // isPressed() needs both flags, so a press shows even without an earlier enter event.
    hovered_ = true;
    applyTint();
}

void Button::onPointerUp(PointerEventData&) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerEnter(PointerEventData&) {
    hovered_ = true;
}

void Button::onPointerExit(PointerEventData&) {
    // pressed_ is kept, so moving back while still held shows the pressed tint again.
    hovered_ = false;
    applyTint();
}

} // namespace engine

/*
 * Keeps a value inside a range and shows it through the anchors of the fill and handle. Pointer
 * input becomes a fraction of the track's width and goes through setNormalizedValue() to
 * setValue(), where clamping, redrawing and the change event happen. lateUpdate() redraws every
 * frame as well, so visuals assigned later also follow.
 */
#include "platform/ui/Slider.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Slider& Slider::create(Transform& parent, Vec2 anchoredPosition, Vec2 size, Color fill) {
    GameObject& go = GameObject::create("Slider", &parent);
    auto& rect = go.addComponent<RectTransform>();
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(anchoredPosition);
    auto& track = go.addComponent<Image>();
    track.color = Color{0.08f, 0.09f, 0.13f, 0.85f};
    track.cornerRadius = size.y * 0.5f;

    // The fill is inset by a small margin so the track shows around it.
    float margin = std::min(size.y * 0.15f, 8.f);
    GameObject& area = GameObject::create("FillArea", &go.transform());
    auto& areaRect = area.addComponent<RectTransform>();
    areaRect.stretchToParent();
    // On stretched anchors a negative size delta insets each side by the margin: a bar 40 high has
    // a margin of 6 and a fill area 28 high.
    areaRect.setSizeDelta(Vec2(-2.f * margin));
    GameObject& fillGo = GameObject::create("Fill", &area.transform());
    auto& fillRect = fillGo.addComponent<RectTransform>();
    // With the pivot on the left edge, the fill's anchor point stays put while its right anchor
    // moves with the value.
    fillRect.setPivot({0.f, 0.5f});
    fillRect.setSizeDelta({0.f, 0.f});
    auto& fillImage = fillGo.addComponent<Image>();
    fillImage.color = fill;
    fillImage.cornerRadius = (size.y - 2.f * margin) * 0.5f;
    fillImage.raycastTarget = false;

    auto& slider = go.addComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.updateVisuals();
    return slider;
}

float Slider::clampValue(float v) const {
    // NaN and both infinities become the minimum, even positive infinity.
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, min_, max_);
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return whole_ ? std::nearbyint(v) : v;
}

void Slider::setRange(float min, float max) {
    min_ = min;
    // A maximum below the minimum collapses the range: (5, 2) becomes 5 to 5, where
    // normalizedValue() is 0.
    max_ = std::max(min, max);
    setValue(value_);
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    // No event without a change, so a listener that sets the same value again doesn't loop.
    if (c == value_) return;
    value_ = c;
    updateVisuals();
    // Invoked last, so listeners see the new value and updated anchors.
    onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    float f = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->setAnchors(Vec2(0.f), Vec2(f, 1.f));
    if (RectTransform* handle = handleRect.get()) handle->setAnchors(Vec2(f, 0.f), Vec2(f, 1.f));
}

void Slider::setFromPointer(Vec2 screen) {
    // Blocks the pointer only; code can still call setValue().
    if (!interactable_ || !CanvasGroup::interactableAt(gameObject())) return;
    RectTransform* rect = getComponent<RectTransform>();
    if (!rect) return;
    Vec2 local = rect->screenToLocal(screen);
    float width = rect->localMax().x - rect->localMin().x;
    if (width <= 0) return;
    // On a track 400 wide with a centred pivot, local x 100 gives (100 + 200) / 400 = 0.75.
    // Dragging past an end holds that end's value.
    setNormalizedValue(std::clamp((local.x - rect->localMin().x) / width, 0.f, 1.f));
}

void Slider::onPointerDown(PointerEventData& e) {
    setFromPointer(e.position);
}

void Slider::onDrag(PointerEventData& e) {
    setFromPointer(e.position);
}

} // namespace engine

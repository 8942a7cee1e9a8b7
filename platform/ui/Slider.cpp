#include "platform/ui/Slider.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, min_, max_);
    return whole_ ? std::nearbyint(v) : v;
}

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = std::max(min, max);
    setValue(value_);
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    if (c == value_) return;
    value_ = c;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    float f = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->setAnchors(Vec2(0.f), Vec2(f, 1.f));
    if (RectTransform* handle = handleRect.get()) handle->setAnchors(Vec2(f, 0.f), Vec2(f, 1.f));
}

void Slider::setFromPointer(Vec2 screen) {
    if (!interactable_ || !CanvasGroup::interactableAt(gameObject())) return;
    RectTransform* rect = getComponent<RectTransform>();
    if (!rect) return;
    Vec2 local = rect->screenToLocal(screen);
    float width = rect->localMax().x - rect->localMin().x;
    if (width <= 0) return;
    setNormalizedValue(std::clamp((local.x - rect->localMin().x) / width, 0.f, 1.f));
}

void Slider::onPointerDown(PointerEventData& e) {
    setFromPointer(e.position);
}

void Slider::onDrag(PointerEventData& e) {
    setFromPointer(e.position);
}

} // namespace engine

#pragma once
// A slider: a value between a minimum and a maximum (clamped), optionally whole numbers only,
// with an event when the value changes. On the canvas, the fill rectangle's right anchor and
// the handle's anchors follow the value, and a press or drag on the slider sets the value from
// the pointer (horizontal, left to right).
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class RectTransform;
class Transform;

class Slider : public Cloneable<Slider>, public PointerDownHandler, public DragHandler {
  public:
    // Builds a rounded bar of `size` canvas units under `parent` (anchored at the parent's
    // centre plus `anchoredPosition`): a dark track and a coloured fill that follows the value.
    static Slider& create(Transform& parent, Vec2 anchoredPosition, Vec2 size,
                          Color fill = Color{1.f, 0.62f, 0.15f, 1.f});

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }
    void setRange(float min, float max);
    void setValue(float v);
    void setNormalizedValue(float f) { setValue(min_ + f * (max_ - min_)); }
    void setWholeNumbers(bool whole) { whole_ = whole; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    // Optional visuals: a fill stretched from the left to the value, a handle placed at it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    Event<float> onValueChanged;

    void lateUpdate() override { updateVisuals(); }
    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void updateVisuals();

  private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 screen);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    bool interactable_ = true;
};

} // namespace engine

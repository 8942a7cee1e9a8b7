#pragma once
// A slider: a value between a minimum and a maximum (clamped), optionally whole numbers only,
// with an event when the value changes.
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace engine {

class Slider : public Component {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }
    void setRange(float min, float max);
    void setValue(float v);
    void setWholeNumbers(bool whole) { whole_ = whole; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    Event<float> onValueChanged;

private:
    float clampValue(float v) const;
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    bool interactable_ = true;
};

} // namespace engine

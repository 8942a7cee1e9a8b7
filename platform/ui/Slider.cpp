#include "platform/ui/Slider.h"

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
    onValueChanged.invoke(value_);
}

} // namespace engine

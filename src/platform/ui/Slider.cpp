#include "platform/ui/Slider.h"

namespace ct {

void Slider::reflect(TypeBuilder<Slider>& t) {
    // Bounds before the value, so that a scene file's value is clamped to its own bounds.
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("interactable", &Slider::interactable);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (range <= 0.0f) return 0.0f;
    return (value.get() - minValue) / range;
}

void Slider::setBounds(float lo, float hi) {
    minValue = lo;
    maxValue = hi;
    value.reclamp();
}

void Slider::awake() { value.reclamp(); }

}  // namespace ct

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UnitFloat.h"

namespace ct {

// A bar showing a value between a minimum and a maximum (health, loading).
// The value is kept inside the bounds on every write.
class Slider : public Component {
public:
    Slider() = default;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    BoundedFloat value{0.0f, &minValue, &maxValue};
    bool interactable = true;

    static void reflect(TypeBuilder<Slider>& t);

    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void setBounds(float lo, float hi);

    void awake() override;
};

}  // namespace ct

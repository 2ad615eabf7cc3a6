#pragma once
#include "platform/core/Component.h"
#include "platform/core/Light.h"
#include "platform/core/Reflection.h"

namespace ct {

// A bulb that now and then jumps to a random brightness (street and shop lamps).
class Light_Flicker : public Component {
public:
    Ref<Light> thisLight;
    float maxIntensitity = 1.0f;
    float minIntenstity = 0.0f;

    static void reflect(TypeBuilder<Light_Flicker>& t);
    void update() override;
};

}  // namespace ct

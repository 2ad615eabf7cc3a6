#include "cameras/Light_Flicker.h"

#include "platform/core/Engine.h"

namespace ct {

void Light_Flicker::reflect(TypeBuilder<Light_Flicker>& t) {
    t.field("thisLight", &Light_Flicker::thisLight)
        .field("maxIntensitity", &Light_Flicker::maxIntensitity)
        .field("minIntenstity", &Light_Flicker::minIntenstity);
}

void Light_Flicker::update() {
    // About one frame in four changes the brightness; the rest keep it.
    if (engine().random().range(0, 100) <= 75) return;
    thisLight->intensity = engine().random().range(minIntenstity, maxIntensitity);
}

}  // namespace ct

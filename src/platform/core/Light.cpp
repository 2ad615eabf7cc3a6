#include "platform/core/Light.h"

#include "platform/core/Engine.h"

namespace ct {

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient)
        .field("fogColor", &Light::fogColor)
        .field("fogStart", &Light::fogStart)
        .field("fogEnd", &Light::fogEnd)
        .field("shadows", &Light::shadows);
}

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::current() {
    for (Light* l : engine().findObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace ct

/*
 * Ties lights to scene data and answers which ones are in use. Loading goes through the field list
 * and the type parser; the look-ups ask the engine afresh on each call, so a light switched off or
 * changed in type drops out at the next one.
 */
#include "platform/core/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Json.h"

namespace ct {

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::lightType)
        .field("range", &Light::range)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient)
        .field("fogColor", &Light::fogColor)
        .field("fogStart", &Light::fogStart)
        .field("fogEnd", &Light::fogEnd)
        .field("shadows", &Light::shadows);
}

void FieldTraits<LightType>::load(LightType& v, const Json& j, RefResolver&) {
    // `v` is written only once the value has been accepted, so a throw leaves the old type in
    // place.
    if (j.is_string()) {
        const std::string w = j.get<std::string>();
        if (w == "directional") {
            v = LightType::Directional;
            return;
        }
        if (w == "point") {
            v = LightType::Point;
            return;
        }
        throw FieldError("unknown light type \"" + w + "\" (directional or point)");
    }
    // Integers only: 1.0 counts as a float in the JSON library and falls through to the last
    // throw.
    if (j.is_number_integer()) {
        const auto i = j.get<long long>();
        if (i == 0 || i == 1) {
            v = static_cast<LightType>(i);
            return;
        }
        throw FieldError("light type " + std::to_string(i) +
                         " is neither 0 (directional) nor 1 (point)");
    }
    throw FieldError("expected a light type, got " + jsonKind(j));
}

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::current() {
    for (Light* l : engine().findObjectsOfType<Light>())
        if (l->enabled() && l->lightType == LightType::Directional) return l;
    return nullptr;
}

std::vector<Light*> Light::pointLights() {
    std::vector<Light*> out;
    for (Light* l : engine().findObjectsOfType<Light>())
        if (l->enabled() && l->lightType == LightType::Point) out.push_back(l);
    return out;
}

}  // namespace ct

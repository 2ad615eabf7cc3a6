#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Scene files give these as numbers.
enum class LightType { Directional = 0, Point = 1 };

// A light. A directional one is the sun of its scene: it shines along the
// object's forward axis and brings the ambient light and the distance fog;
// the window uses the first enabled one it finds, and a scene without one
// gets a plain daylight. A point light (a lamp, a flickering bulb) shines
// from its object up to `range` metres and never takes the sun's place.
class Light : public Component {
public:
    // "lightType" in scene files ("type" names the component there).
    LightType lightType = LightType::Directional;
    float range = 10.0f;  // point lights: metres of reach
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.42f, 0.46f, 0.52f};
    glm::vec3 fogColor{0.55f, 0.7f, 0.85f};
    float fogStart = 60.0f;  // metres from the camera where fog begins
    float fogEnd = 400.0f;   // and where it hides everything
    bool shadows = true;

    static void reflect(TypeBuilder<Light>& t);

    // World direction the light travels in.
    glm::vec3 direction() const;

    // The scene's sun: the first enabled directional light, or null.
    static Light* current();
    // Enabled point lights of the active objects, in scene order.
    static std::vector<Light*> pointLights();
};

// Scene files give the type as 0 / 1 or as "directional" / "point"; anything
// else fails the load, naming the field.
template <>
struct FieldTraits<LightType> {
    static const char* name() { return "light type"; }
    static void load(LightType& v, const Json& j, RefResolver&);
    static void save(const LightType& v, Json& out) {
        FieldTraits<int>::save(static_cast<int>(v), out);
    }
};

}  // namespace ct

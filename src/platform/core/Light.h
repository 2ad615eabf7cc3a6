#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The sun of a scene: a directional light along the object's forward axis,
// the ambient light and the distance fog. The window uses the first enabled
// one it finds; a scene without one gets a plain daylight.
class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.42f, 0.46f, 0.52f};
    glm::vec3 fogColor{0.55f, 0.7f, 0.85f};
    float fogStart = 60.0f;   // metres from the camera where fog begins
    float fogEnd = 400.0f;    // and where it hides everything
    bool shadows = true;

    static void reflect(TypeBuilder<Light>& t);

    // World direction the light travels in.
    glm::vec3 direction() const;

    static Light* current();
};

}  // namespace ct

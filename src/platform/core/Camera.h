#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A view into the scene. The window draws through the active camera with the
// highest depth; headless runs use the same camera for view tests.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    float aspect = 16.0f / 9.0f;  // the window keeps this in step with its size
    glm::vec4 background{0.55f, 0.7f, 0.85f, 1.0f};

    static void reflect(TypeBuilder<Camera>& t);

    glm::mat4 view() const;
    glm::mat4 projection() const;
    glm::mat4 viewProjection() const { return projection() * view(); }
    // Screen point (0..1 from bottom left) of a world point; z < 0 when behind.
    glm::vec3 worldToViewport(const glm::vec3& p) const;

    // The enabled camera of the highest depth in the active objects, or null.
    static Camera* current();
};

}  // namespace ct

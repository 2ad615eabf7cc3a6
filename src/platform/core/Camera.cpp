/*
 * Turns the object's transform and the lens fields into view and projection matrices, maps world
 * points to the viewport with them, and picks the camera to draw through.
 */
#include "platform/core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

namespace ct {

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("background", &Camera::background);
}

glm::mat4 Camera::view() const {
    // The world is left-handed; flipping Z gives the right-handed view GL expects.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) *
                      glm::mat4_cast(transform().rotation());
    // The object's scale is left out of the matrix, so a scaled camera object does not distort the
    // view.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projection() const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::worldToViewport(const glm::vec3& p) const {
    glm::vec4 clip = viewProjection() * glm::vec4(p, 1.0f);
    // A point in the camera's own plane cannot be divided by w, so it counts as behind.
    if (clip.w == 0.0f) return {0, 0, -1};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, clip.w};
}

Camera* Camera::current() {
    Camera* best = nullptr;
    // On equal depth the first camera found stays.
    for (Camera* c : engine().findObjectsOfType<Camera>())
        if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace ct

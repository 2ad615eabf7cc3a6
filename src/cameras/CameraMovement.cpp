/*
 * Turns input into camera motion once per frame. The wheel and the direction keys move the object
 * in world space, and holding button 0 adds to two stored angles that are then written as its
 * local rotation. Those angles are never read back from the transform, so the first drag replaces
 * whatever rotation the object had.
 */
#include "cameras/CameraMovement.h"

#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"

namespace ct {

void CameraMovement::reflect(TypeBuilder<CameraMovement>& t) {
    t.field("speed", &CameraMovement::speed)
        .field("zoomSpeed", &CameraMovement::zoomSpeed)
        .field("minY", &CameraMovement::minY)
        .field("maxY", &CameraMovement::maxY)
        .field("sensX", &CameraMovement::sensX)
        .field("sensY", &CameraMovement::sensY)
        .field("rotationY", &CameraMovement::rotationY)
        .field("rotationX", &CameraMovement::rotationX);
}

void CameraMovement::update() {
    Input& in = Input::get();
    float dt = engine().deltaTime();
    float a = in.getAxis("Mouse ScrollWheel");
    // Up and forward along the world axes at once, whatever way the camera faces.
    transform().translate({0.0f, a * zoomSpeed, a * zoomSpeed}, true);

    // Read after the wheel's translate, so that setPosition below keeps the scroll step.
    glm::vec3 p = transform().position();
    if (in.getKey("right")) p += glm::vec3(1, 0, 0) * speed * dt;
    if (in.getKey("left")) p += glm::vec3(-1, 0, 0) * speed * dt;
    if (in.getKey("up")) p += glm::vec3(0, 0, 1) * speed * dt;
    if (in.getKey("down")) p += glm::vec3(0, 0, -1) * speed * dt;
    transform().setPosition(p);

    if (in.getMouseButton(0)) {
        rotationX += in.getAxis("Mouse X") * sensX * dt;
        rotationY += in.getAxis("Mouse Y") * sensY * dt;
        // The stored angle itself is clamped, so dragging back from a limit responds at once.
        rotationY = std::clamp(rotationY, minY, maxY);
        transform().setLocalEulerAngles({-rotationY, rotationX, 0.0f});
    }
}

}  // namespace ct

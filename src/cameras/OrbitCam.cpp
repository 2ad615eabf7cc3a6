/*
 * Keeps a camera on a sphere around its target. Dragging feeds two velocities, these advance yaw
 * and pitch, and the position is derived from the resulting rotation. Without a target nothing
 * advances, so any leftover momentum waits.
 */
#include "cameras/OrbitCam.h"

#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

void OrbitCam::reflect(TypeBuilder<OrbitCam>& t) {
    t.field("target", &OrbitCam::target)
        .field("distance", &OrbitCam::distance)
        .field("xSpeed", &OrbitCam::xSpeed)
        .field("ySpeed", &OrbitCam::ySpeed)
        .field("yMinLimit", &OrbitCam::yMinLimit)
        .field("yMaxLimit", &OrbitCam::yMaxLimit)
        .field("smoothTime", &OrbitCam::smoothTime)
        .field("rotationYAxis", &OrbitCam::rotationYAxis)
        .field("rotationXAxis", &OrbitCam::rotationXAxis)
        .field("velocityX", &OrbitCam::velocityX)
        .field("velocityY", &OrbitCam::velocityY);
}

// Takes the starting angles from the object's placement, overwriting any values set in the two
// rotation fields.
void OrbitCam::start() {
    glm::vec3 e = transform().eulerAngles();
    rotationYAxis = e.y;
    rotationXAxis = e.x;
    if (auto* rb = getComponent<Rigidbody>()) rb->setFreezeRotation(true);
}

// Undoes at most one full turn before clamping: with limits -20 and 80, 370 becomes 10, while 95
// becomes 80.
float OrbitCam::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void OrbitCam::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    Input& in = Input::get();
    if (in.getMouseButton(1)) {
        // A fixed per-frame factor, not the frame time.
        velocityX += xSpeed * in.getAxis("Mouse X") * 0.02f;
        velocityY += ySpeed * in.getAxis("Mouse Y") * 0.02f;
    }
    rotationYAxis += velocityX;
    rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);
    glm::quat rotation = quatFromEuler({rotationXAxis, rotationYAxis, 0.0f});
    // The offset is rotated first and the target's position added after, so the camera always sits
    // distance behind its own view direction.
    glm::vec3 position = rotation * glm::vec3(0.0f, 0.0f, -distance) + t->transform().position();
    transform().setRotation(rotation);
    transform().setPosition(position);
    // With smoothTime 2, a frame of 0.02 s gives 0.04, so each velocity keeps 96% of its value.
    float blend = engine().deltaTime() * smoothTime;
    velocityX = math::lerp(velocityX, 0.0f, blend);
    velocityY = math::lerp(velocityY, 0.0f, blend);
}

}  // namespace ct

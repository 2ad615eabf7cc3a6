#include "platform/packages/ThirdPersonCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/packages/RaycastIgnoring.h"

namespace ct {

void ThirdPersonCamera::reflect(TypeBuilder<ThirdPersonCamera>& t) {
    t.field("target", &ThirdPersonCamera::target);
    t.field("distance", &ThirdPersonCamera::distance);
    t.field("height", &ThirdPersonCamera::height);
    t.field("rightOffset", &ThirdPersonCamera::rightOffset);
    t.field("sensitivity", &ThirdPersonCamera::sensitivity);
    t.field("minPitch", &ThirdPersonCamera::minPitch);
    t.field("maxPitch", &ThirdPersonCamera::maxPitch);
    t.field("lookAxisX", &ThirdPersonCamera::lookAxisX);
    t.field("lookAxisY", &ThirdPersonCamera::lookAxisY);
}

void ThirdPersonCamera::start() {
    if (GameObject* t = target.get()) {
        glm::vec3 f = t->transform().forward();
        yaw_ = std::atan2(f.x, f.z) * math::kRad2Deg;
    }
}

void ThirdPersonCamera::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    Input& in = Input::get();
    if (in.hasAxis(lookAxisX)) yaw_ += in.getAxis(lookAxisX) * sensitivity;
    if (in.hasAxis(lookAxisY)) pitch_ = math::clamp(pitch_ - in.getAxis(lookAxisY) * sensitivity, minPitch, maxPitch);
    const glm::quat view = math::angleAxis(yaw_, {0, 1, 0}) * math::angleAxis(pitch_, {1, 0, 0});
    const glm::vec3 pivot = t->transform().position() + glm::vec3(0, height, 0) + view * glm::vec3(rightOffset, 0, 0);
    const glm::vec3 back = view * glm::vec3(0, 0, -1);
    float d = distance;
    RaycastHit hit;
    if (raycastIgnoring(*t, pivot, back, distance, hit)) d = std::max(0.2f, hit.distance - 0.2f);
    transform().setPosition(pivot + back * d);
    transform().setRotation(view);
}

}  // namespace ct

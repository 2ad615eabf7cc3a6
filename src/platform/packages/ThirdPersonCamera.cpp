#include "platform/packages/ThirdPersonCamera.h"

#include <algorithm>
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
    t.field("stickSpeed", &ThirdPersonCamera::stickSpeed);
    t.field("minPitch", &ThirdPersonCamera::minPitch);
    t.field("maxPitch", &ThirdPersonCamera::maxPitch);
    t.field("startPitch", &ThirdPersonCamera::startPitch);
    t.field("wallMargin", &ThirdPersonCamera::wallMargin);
    t.field("lookButton", &ThirdPersonCamera::lookButton);
    t.field("lookAxisX", &ThirdPersonCamera::lookAxisX);
    t.field("lookAxisY", &ThirdPersonCamera::lookAxisY);
    t.field("stickAxisX", &ThirdPersonCamera::stickAxisX);
    t.field("stickAxisY", &ThirdPersonCamera::stickAxisY);
    t.method("snapBehind", &ThirdPersonCamera::snapBehind);
}

// Whoever switched the camera on may still be placing the hero in the same
// frame (level setup, leaving a car), so it turns behind him when it next moves.
void ThirdPersonCamera::onEnable() { snap_ = true; }

void ThirdPersonCamera::snapBehind() {
    snap_ = false;
    GameObject* t = target.get();
    if (!t) return;
    glm::vec3 f = t->transform().forward();
    f.y = 0;
    if (glm::length(f) > 1e-4f) yaw_ = std::atan2(f.x, f.z) * math::kRad2Deg;
    pitch_ = std::clamp(startPitch, minPitch, maxPitch);
}

void ThirdPersonCamera::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    if (snap_) snapBehind();
    Input& in = Input::get();
    auto axis = [&](const std::string& name) { return in.hasAxis(name) ? in.getAxis(name) : 0.0f; };
    // Pointer movement turns it only while the look button is held, so moving
    // the cursor to a button or dragging the on-screen stick leaves it alone.
    float dx = 0.0f, dy = 0.0f;
    if (in.getMouseButton(lookButton)) {
        dx = axis(lookAxisX) * sensitivity;
        dy = axis(lookAxisY) * sensitivity;
    }
    // Unscaled frame time: looking round works while the game is paused too.
    const float dt = engine().unscaledDeltaTime();
    dx += axis(stickAxisX) * stickSpeed * dt;
    dy += axis(stickAxisY) * stickSpeed * dt;
    yaw_ = std::fmod(yaw_ + dx, 360.0f);
    pitch_ = std::clamp(pitch_ - dy, minPitch, maxPitch);

    const glm::quat view = math::angleAxis(yaw_, {0, 1, 0}) * math::angleAxis(pitch_, {1, 0, 0});
    const glm::vec3 head = t->transform().position() + glm::vec3(0, height, 0);
    const glm::vec3 want = head + view * glm::vec3(rightOffset, 0, -distance);
    // A wall between the hero's head and the camera's place pulls it in front of the wall.
    glm::vec3 toCam = want - head;
    const float full = glm::length(toCam);
    glm::vec3 p = want;
    RaycastHit hit;
    if (full > 1e-4f) {
        toCam /= full;
        if (raycastIgnoring(*t, head, toCam, full + wallMargin, hit))
            p = head + toCam * std::max(0.2f, hit.distance - wallMargin);
    }
    transform().setPosition(p);
    transform().setRotation(view);
}

}  // namespace ct

#include "platform/packages/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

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
    t.field("minDistance", &ThirdPersonCamera::minDistance);
    t.field("riseHeight", &ThirdPersonCamera::riseHeight);
    t.field("riseTilt", &ThirdPersonCamera::riseTilt);
    t.field("recenterDelay", &ThirdPersonCamera::recenterDelay);
    t.field("recenterRate", &ThirdPersonCamera::recenterRate);
    t.field("lookButton", &ThirdPersonCamera::lookButton);
    t.field("mouseLookWhile", &ThirdPersonCamera::mouseLookWhile);
    t.field("mouseLook", &ThirdPersonCamera::mouseLook);
    t.field("lookAxisX", &ThirdPersonCamera::lookAxisX);
    t.field("lookAxisY", &ThirdPersonCamera::lookAxisY);
    t.field("stickAxisX", &ThirdPersonCamera::stickAxisX);
    t.field("stickAxisY", &ThirdPersonCamera::stickAxisY);
    t.field("moveAxisX", &ThirdPersonCamera::moveAxisX);
    t.field("moveAxisY", &ThirdPersonCamera::moveAxisY);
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
    shownPitch_ = pitch_;
    shownLift_ = 0.0f;
    shownDistance_ = distance;
    idle_ = 0.0f;
    lastTarget_ = t->transform().position();
}

float ThirdPersonCamera::clearance(const glm::vec3& from, const glm::vec3& dir, float len) const {
    if (len <= 0.0f) return 0.0f;
    const GameObject* hero = target.get();
    const ColliderFilter skip = [hero](const Collider& c) {
        return hero && isUnder(&c.gameObject(), *hero);
    };
    RaycastHit hit;
    if (!Physics::capsuleCast({from, from, wallMargin}, dir, hit, len, skip)) return len;
    // Short of touching, so a sweep from there along the wall starts free.
    return std::max(0.0f, hit.distance - 0.03f);
}

void ThirdPersonCamera::recenter(float dt, bool looked) {
    const glm::vec3 at = target->transform().position();
    const glm::vec3 moved = at - lastTarget_;
    lastTarget_ = at;
    if (looked) idle_ = 0.0f;
    if (dt <= 0.0f) return;
    idle_ += dt;
    if (idle_ < recenterDelay) return;
    Input& in = Input::get();
    const float v = in.hasAxis(moveAxisY) ? in.getAxis(moveAxisY) : 0.0f;
    const float h = in.hasAxis(moveAxisX) ? in.getAxis(moveAxisX) : 0.0f;
    // Only while he is pushed straight on: backing up or walking sideways
    // turns him, never the view.
    if (v < 0.5f || std::abs(h) > 0.2f) return;
    const glm::vec2 step(moved.x, moved.z);
    if (glm::length(step) < 0.5f * dt) return;  // standing, or held at a wall
    const float travel = std::atan2(step.x, step.y) * math::kRad2Deg;
    yaw_ += math::deltaAngle(yaw_, travel) * (1.0f - std::exp(-recenterRate * dt));
}

void ThirdPersonCamera::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    if (snap_) snapBehind();
    Input& in = Input::get();
    auto axis = [&](const std::string& name) { return in.hasAxis(name) ? in.getAxis(name) : 0.0f; };
    const bool playing =
        !mouseLookWhile.isSet() || (mouseLookWhile.get() && mouseLookWhile->activeInHierarchy());
    if (mouseLook && playing && engine().timeScale() > 0.0f) in.requestPointerLock();
    // A free cursor turns nothing on its way to a button or while dragging the
    // on-screen stick; a held look button or a mouse the window holds does.
    float dx = 0.0f, dy = 0.0f;
    if (in.getMouseButton(lookButton) || (mouseLook && in.pointerLocked())) {
        dx = axis(lookAxisX) * sensitivity;
        dy = axis(lookAxisY) * sensitivity;
    }
    // Unscaled frame time: looking round works while the game is paused too.
    const float dt = engine().unscaledDeltaTime();
    dx += axis(stickAxisX) * stickSpeed * dt;
    dy += axis(stickAxisY) * stickSpeed * dt;
    yaw_ = std::fmod(yaw_ + dx, 360.0f);
    pitch_ = std::clamp(pitch_ - dy, minPitch, maxPitch);
    recenter(engine().deltaTime(), dx != 0.0f || dy != 0.0f);

    const glm::quat turn = math::angleAxis(yaw_, {0, 1, 0});
    const glm::vec3 head = t->transform().position() + glm::vec3(0, height, 0);
    // Over the shoulder only as far as there is room beside him.
    const glm::vec3 right = turn * glm::vec3(1, 0, 0);
    const float side = rightOffset >= 0 ? 1.0f : -1.0f;
    const glm::vec3 pivot =
        head + right * side * clearance(head, right * side, std::abs(rightOffset));
    auto backAt = [&](float p) {
        return (turn * math::angleAxis(p, {1, 0, 0})) * glm::vec3(0, 0, -1);
    };
    // Hemmed in (a wall, a car or someone close behind him), it climbs over
    // his head and looks a little further down, rather than into him: the
    // less room behind, the higher, so it moves smoothly as walls come near.
    const float enough = std::min(minDistance, distance);
    const float behind = clearance(pivot, backAt(pitch_), distance);
    const float squeeze = enough > 0.0f ? std::clamp(1.0f - behind / enough, 0.0f, 1.0f) : 0.0f;
    const float frame = std::min(dt, 0.1f);
    // Up at once, so no wall shows its inside; down again gently.
    const float wantLift = squeeze * riseHeight;
    shownLift_ = wantLift >= shownLift_ ? wantLift : math::moveTowards(shownLift_, wantLift, frame);
    shownPitch_ = pitch_ + squeeze * riseTilt;
    const glm::vec3 over = pivot + glm::vec3(0, clearance(pivot, {0, 1, 0}, shownLift_), 0);
    const glm::vec3 back = backAt(shownPitch_);
    const float room = clearance(over, back, distance);
    shownDistance_ = room <= shownDistance_ ? room : std::min(room, shownDistance_ + 4.0f * frame);
    const glm::vec3 at = over + back * shownDistance_;
    transform().setPosition(at);
    // Close over him, it looks down far enough to keep his head in the
    // lower part of the picture.
    const glm::vec3 toHead = pivot - at;
    const float flat = glm::length(glm::vec2(toHead.x, toHead.z));
    const float down = std::atan2(-toHead.y, std::max(flat, 1e-3f)) * math::kRad2Deg;
    const float look = std::clamp(std::max(shownPitch_, down - 22.0f), minPitch, 85.0f);
    transform().setRotation(turn * math::angleAxis(look, {1, 0, 0}));
}

}  // namespace ct

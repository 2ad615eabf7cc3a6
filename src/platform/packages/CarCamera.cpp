#include "platform/packages/CarCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ct {

void CarCamera::reflect(TypeBuilder<CarCamera>& t) {
    t.field("target", &CarCamera::target);
    t.field("distance", &CarCamera::distance);
    t.field("height", &CarCamera::height);
    t.field("lookAtHeight", &CarCamera::lookAtHeight);
    t.field("followDamping", &CarCamera::followDamping);
    t.field("rotationDamping", &CarCamera::rotationDamping);
    t.field("wallMargin", &CarCamera::wallMargin);
    t.field("minDistance", &CarCamera::minDistance);
    t.field("riseHeight", &CarCamera::riseHeight);
    t.method("setTarget", &CarCamera::setTarget);
}

void CarCamera::setTarget(GameObject* car) {
    target = car;
    last_ = nullptr;
}

void CarCamera::lateUpdate() {
    GameObject* car = target.get();
    if (!car) return;
    const Transform& carT = car->transform();
    glm::vec3 f = carT.forward();
    f.y = 0;
    const float carYaw = glm::length(f) > 1e-4f ? std::atan2(f.x, f.z) * math::kRad2Deg : yaw_;
    const float dt = engine().deltaTime();
    const bool snap = car != last_;
    last_ = car;
    if (snap)
        yaw_ = carYaw;
    else if (dt > 0)
        yaw_ += math::deltaAngle(yaw_, carYaw) * (1.0f - std::exp(-rotationDamping * dt));
    const glm::vec3 back = math::angleAxis(yaw_, {0, 1, 0}) * glm::vec3(0, 0, -distance);
    const glm::vec3 want = carT.position() + back + glm::vec3(0, height, 0);
    glm::vec3 p = transform().position();
    if (snap)
        p = want;
    else if (dt > 0)
        p = glm::mix(p, want, 1.0f - std::exp(-followDamping * dt));
    // A wall, a pillar or a building corner between the car and that place
    // stops the camera in front of it, so the view never opens inside one.
    // Backed up close to one, it climbs over the car instead of settling on
    // its roof: the less room behind, the higher.
    const glm::vec3 aim = carT.position() + glm::vec3(0, lookAtHeight, 0);
    const ColliderFilter own = [car](const Collider& c) { return isUnder(&c.gameObject(), *car); };
    auto clearance = [&](const glm::vec3& from, const glm::vec3& dir, float len) {
        RaycastHit hit;
        if (len <= 0.0f || !Physics::capsuleCast({from, from, wallMargin}, dir, hit, len, own))
            return std::max(len, 0.0f);
        return std::max(0.0f, hit.distance - 0.03f);
    };
    auto along = [](const glm::vec3& v) {
        const float len = glm::length(v);
        return std::pair{len > 1e-3f ? v / len : glm::vec3(0.0f), len};
    };
    // Room measured towards its place behind the car, not where it hangs now.
    const auto [out, len] = along(want - aim);
    const float enough = std::min(minDistance, len);
    const float behind = clearance(aim, out, len);
    const float squeeze = enough > 0.0f ? std::clamp(1.0f - behind / enough, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 over = aim + glm::vec3(0, clearance(aim, {0, 1, 0}, squeeze * riseHeight), 0);
    const auto [toward, reach] = along(p - over);
    p = over + toward * clearance(over, toward, reach);
    transform().setPosition(p);
    // Straight over the car there is no way to look at it but down.
    const glm::vec3 down = aim - p;
    if (glm::length(glm::vec2(down.x, down.z)) > 0.05f)
        transform().lookAt(aim);
    else if (glm::length(down) > 1e-3f)
        transform().setRotation(math::angleAxis(yaw_, {0, 1, 0}) *
                                math::angleAxis(89.0f, {1, 0, 0}));
}

}  // namespace ct

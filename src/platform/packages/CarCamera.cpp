/*
 * Eases a heading of its own, yaw_, toward the car's and places the camera behind the car along
 * it, so the car's pitch and roll do not swing the view. The position is eased separately, then
 * the camera is aimed at the car.
 */
#include "platform/packages/CarCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

namespace ct {

void CarCamera::reflect(TypeBuilder<CarCamera>& t) {
    t.field("target", &CarCamera::target);
    t.field("distance", &CarCamera::distance);
    t.field("height", &CarCamera::height);
    t.field("lookAtHeight", &CarCamera::lookAtHeight);
    t.field("followDamping", &CarCamera::followDamping);
    t.field("rotationDamping", &CarCamera::rotationDamping);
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
    // A car pointing straight up or down has no flat heading, so the old yaw is kept.
    const float carYaw = glm::length(f) > 1e-4f ? std::atan2(f.x, f.z) * math::kRad2Deg : yaw_;
    const float dt = engine().deltaTime();
    // True for a new target and after setTarget(), which clears last_ even for the same car.
    const bool snap = car != last_;
    last_ = car;
    // The exponential closes the same share of the gap per second at any frame rate: damping 3
    // over 0.1 s closes 1 - exp(-0.3), about 26%.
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
    transform().setPosition(p);
    transform().lookAt(carT.position() + glm::vec3(0, lookAtHeight, 0));
}

}  // namespace ct

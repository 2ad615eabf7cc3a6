#include "platform/packages/CarCamera.h"

#include <cmath>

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
    const glm::vec3 aim = carT.position() + glm::vec3(0, lookAtHeight, 0);
    glm::vec3 out = p - aim;
    const float len = glm::length(out);
    RaycastHit hit;
    const ColliderFilter own = [car](const Collider& c) { return isUnder(&c.gameObject(), *car); };
    if (len > 1e-3f && Physics::capsuleCast({aim, aim, wallMargin}, out / len, hit, len, own))
        p = aim + out / len * std::max(0.0f, hit.distance - 0.03f);
    transform().setPosition(p);
    transform().lookAt(aim);
}

}  // namespace ct

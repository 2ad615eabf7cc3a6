#include "city/TrafficGap.h"

#include <cmath>

#include "city/TrafficMotion.h"
#include "platform/core/GameObject.h"
#include "platform/packages/CarController.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/Collider.h"

namespace ct {

namespace {
constexpr float kHalfLane = 1.6f;  // metres either side of the centre line
constexpr float kAhead = 1.0f;     // nearer than this ahead counts as beside

// The car a collider belongs to: the nearest object up its parents that has a car controller.
const GameObject* carOf(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (o->getComponent<CarController>()) return o;
    return nullptr;
}
}  // namespace

bool TrafficGap::inTheWay(const GameObject& car, const Collider& other) {
    if (other.isTrigger()) return false;
    const GameObject* otherCar = carOf(other);
    if (!otherCar || otherCar == &car || isUnder(otherCar, car)) return false;
    const Transform& t = car.transform();
    const glm::vec3 d = other.bounds().center - t.position();
    const float ahead = glm::dot(d, t.forward());
    const float side = glm::dot(d, t.right());
    return ahead > kAhead && std::abs(side) < kHalfLane + other.bounds().extents.x * 0.5f;
}

void TrafficGap::notice(const GameObject& car, const Collider& other) {
    if (inTheWay(car, other)) seen_ = true;
}

void TrafficGap::step(GameObject& car, SplineFollower& path, bool halted) {
    if (seen_ && path.isMoving()) {  // a parked car has nowhere to go
        // Again each step: a resume for other reasons must not drive it on into the car.
        if (!halted && !path.isPaused()) traffic::halt(car, path);
        holding_ = true;
    } else if (holding_) {
        holding_ = false;
        if (!halted) traffic::release(car, path);
    }
    seen_ = false;
}

}  // namespace ct

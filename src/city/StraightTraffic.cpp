/*
 * Sets the local roll angle to zero on each update, keeping pitch and yaw.
 */
#include "city/StraightTraffic.h"

#include "platform/core/Transform.h"

namespace ct {

void StraightTraffic::reflect(TypeBuilder<StraightTraffic>&) {}

void StraightTraffic::update() {
    glm::vec3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({e.x, e.y, 0.0f});
}

}  // namespace ct

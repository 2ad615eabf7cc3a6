/*
 * Circles a centre that is read from the target once at start, so later movement of the target
 * does not shift the path.
 */
#include "cameras/RotateAround.h"

#include "platform/core/Engine.h"

namespace ct {

void RotateAround::reflect(TypeBuilder<RotateAround>& t) {
    t.field("target", &RotateAround::target)
        .field("speedMod", &RotateAround::speedMod)
        .field("point", &RotateAround::point);
}

void RotateAround::start() {
    point = target->transform().position();
    transform().lookAt(point);
}

void RotateAround::update() {
    // The angle per second is 20 times speedMod, 200 at the default.
    transform().rotateAround(point, glm::vec3(0, 1, 0), 20.0f * speedMod * engine().deltaTime());
}

}  // namespace ct

/*
 * Scales both rates by the frame's time on each update, so speed does not depend on the frame
 * rate.
 */
#include "platform/packages/AutoMover.h"

#include "platform/core/Engine.h"

namespace ct {

void AutoMover::reflect(TypeBuilder<AutoMover>& t) {
    t.field("rotationSpeed", &AutoMover::rotationSpeed);
    t.field("moveSpeed", &AutoMover::moveSpeed);
    t.field("worldSpace", &AutoMover::worldSpace);
}

void AutoMover::update() {
    const float dt = engine().deltaTime();
    if (dt == 0.0f) return;
    // The slide comes before the turn, so a local slide follows the axes as they stood before this
    // frame's turn.
    if (moveSpeed != glm::vec3(0.0f)) transform().translate(moveSpeed * dt, worldSpace);
    if (rotationSpeed != glm::vec3(0.0f)) transform().rotate(rotationSpeed * dt, worldSpace);
}

}  // namespace ct

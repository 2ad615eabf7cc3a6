#pragma once
#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

namespace ct {

class GameObject;

// A ray cast that passes through the colliders of `self` and everything
// below it (a character's own capsule, a car's body), ignoring triggers.
bool raycastIgnoring(const GameObject& self, const glm::vec3& origin, const glm::vec3& direction,
                     float maxDistance, RaycastHit& hit);

// True when `o` is `root` or lies below it.
bool isUnder(const GameObject* o, const GameObject& root);

}  // namespace ct

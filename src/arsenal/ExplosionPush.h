#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace ct {

class Collider;

// The push of a blast: every body with a collider within `radius` of
// `center` turns dynamic and is thrown away from it, the harder the nearer it
// is. A body with several colliders is pushed once. Returns every collider
// found, bodies or not, in the order the query gave them.
std::vector<Collider*> explosionPush(const glm::vec3& center, float radius, float force);

}  // namespace ct

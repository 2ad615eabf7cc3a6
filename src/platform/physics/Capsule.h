#pragma once
#include <functional>

#include <glm/glm.hpp>

namespace ct {

class Collider;

// A capsule for sweeps and overlap tests: the points within `radius` of the
// segment a..b.
struct Capsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f, 1.0f, 0.0f};
    float radius = 0.5f;
};

// Colliders a query passes through when this answers true (a character's own
// parts, say); an empty filter passes through none.
using ColliderFilter = std::function<bool(const Collider&)>;

}  // namespace ct

#pragma once
#include <glm/glm.hpp>

namespace ct {

class Collider;
class GameObject;
class Rigidbody;

// The nearest thing a ray struck.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the struck surface, facing the ray's origin
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider moves with, or null
};

// Whether ray casts and overlaps see trigger volumes (they do by default, as
// in mainstream engines).
enum class QueryTriggers { Collide, Ignore };

}  // namespace ct

#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace ct {

class Collider;
class GameObject;
class Rigidbody;

// One point where two solid colliders touch, as seen from the receiving side.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // from the other collider towards this one
    float separation = 0.0f;  // negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives: the other party and how they touch.
// Valid only during the callback.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null when static
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's
};

}  // namespace ct

#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Capsule.h"
#include "platform/physics/RaycastHit.h"

class btDbvtBroadphase;
class btCollisionWorld;

namespace ct {

class Collider;

// Ray casts and sphere overlaps against the world as Bullet holds it now.
class PhysicsQueries {
public:
    PhysicsQueries(btDbvtBroadphase& broadphase, btCollisionWorld& world)
        : broadphase_(broadphase), world_(world) {}

    // Colliders `skip` names are passed through (a body all of whose parts
    // it names is never tested at all).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                 float maxDistance, int layerMask, QueryTriggers triggers,
                 const ColliderFilter& skip = {}) const;
    // Sorted by collider id, each once.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, int layerMask,
                                         QueryTriggers triggers) const;
    // The first solid collider the capsule meets moving along `direction`;
    // surfaces it is already leaving (normal along the move) do not stop it.
    bool capsuleCast(const Capsule& capsule, const glm::vec3& direction, RaycastHit* hit,
                     float maxDistance, int layerMask, const ColliderFilter& skip) const;
    // The shortest move found that takes the capsule out of the solid
    // colliders it overlaps (zero when it is clear).
    glm::vec3 capsulePenetration(const Capsule& capsule, int layerMask,
                                 const ColliderFilter& skip) const;

private:
    btDbvtBroadphase& broadphase_;
    btCollisionWorld& world_;
};

}  // namespace ct

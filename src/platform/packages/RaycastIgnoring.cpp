/*
 * Casts rays that skip the caller's own object tree, using a parent walk as the collider filter.
 */
#include "platform/packages/RaycastIgnoring.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ct {

// Climbs from the object itself towards the top of its hierarchy, so the root counts as under
// itself and a null object gives false.
bool isUnder(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

bool raycastIgnoring(const GameObject& self, const glm::vec3& origin, const glm::vec3& direction,
                     float maxDistance, RaycastHit& hit) {
    // Passed through up front: the ray never tests the caller's own body.
    const ColliderFilter own = [&self](const Collider& c) {
        return isUnder(&c.gameObject(), self);
    };
    return Physics::raycast(origin, direction, hit, maxDistance, own, Physics::kAllLayers,
                            QueryTriggers::Ignore);
}

}  // namespace ct

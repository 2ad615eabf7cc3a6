#include "platform/packages/RaycastIgnoring.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace ct {

bool isUnder(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

bool raycastIgnoring(const GameObject& self, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                     RaycastHit& hit) {
    const glm::vec3 dir = glm::normalize(direction);
    float travelled = 0.0f;
    for (int i = 0; i < 8 && travelled < maxDistance; ++i) {
        RaycastHit h;
        const glm::vec3 from = origin + dir * travelled;
        if (!Physics::raycast(from, dir, h, maxDistance - travelled, Physics::kAllLayers, QueryTriggers::Ignore))
            return false;
        if (!isUnder(h.gameObject, self)) {
            hit = h;
            hit.distance += travelled;
            return true;
        }
        travelled += h.distance + 0.01f;
    }
    return false;
}

}  // namespace ct

#include "platform/nav/NavMesh.h"

#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavSystem.h"

namespace ct {

static NavMeshData* current() {
    NavSystem* s = NavSystem::find();
    return s ? s->mesh() : nullptr;
}

bool NavMesh::available() { return current() != nullptr; }

bool NavMesh::samplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    NavMeshData* nav = current();
    glm::vec3 q;
    if (!nav || !nav->samplePosition(point, maxDistance, q)) return false;
    hit.position = q;
    hit.distance = glm::length(q - point);
    hit.hit = true;
    return true;
}

bool NavMesh::calculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
    corners.clear();
    NavMeshData* nav = current();
    bool complete = false;
    return nav && nav->findPath(from, to, corners, &complete) && complete;
}

}  // namespace ct

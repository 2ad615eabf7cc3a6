/*
 * Answers static queries by finding the running NavSystem and asking its meshes; without a system
 * each query reports failure. Results are cleared first, so a failed call leaves no old answer
 * behind.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavSystem.h"

namespace ct {

bool NavMesh::available() {
    NavSystem* s = NavSystem::find();
    return s && s->mesh();
}

bool NavMesh::samplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    NavSystem* s = NavSystem::find();
    glm::vec3 q;
    if (!s || !s->meshNear(point, maxDistance, &q)) return false;
    hit.position = q;
    hit.distance = glm::length(q - point);
    hit.hit = true;
    return true;
}

bool NavMesh::sampleFloorPosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance,
                                  float maxRise) {
    hit = NavMeshHit{};
    NavSystem* s = NavSystem::find();
    if (!s) return false;
    for (const auto& m : s->meshes()) {
        glm::vec3 q;
        if (!m->sampleFloor(point, maxDistance, maxRise, q)) continue;
        const float d = glm::length(q - point);
        // Keeps the nearest hit over the meshes. For the first one hit.hit is still false, so the
        // initial distance of 0 is not compared.
        if (!hit.hit || d < hit.distance) hit = NavMeshHit{q, d, true};
    }
    return hit.hit;
}

bool NavMesh::calculatePath(const glm::vec3& from, const glm::vec3& to,
                            std::vector<glm::vec3>& corners) {
    corners.clear();
    NavSystem* s = NavSystem::find();
    if (!s) return false;
    // The first mesh that joins both ends.
    for (const auto& m : s->meshes()) {
        bool complete = false;
        // A partial path is not enough, since another mesh may join both ends. What the last
        // attempt left in corners is cleared after the loop.
        if (m->findPath(from, to, corners, &complete) && complete) return true;
    }
    corners.clear();
    return false;
}

}  // namespace ct

#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace ct {

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

// Queries on the running scene's navigation mesh.
class NavMesh {
public:
    // The mesh point nearest `point`, if one lies within maxDistance.
    static bool samplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance);
    // The same, only on the ground level of each mesh: no higher than maxRise
    // above the mesh's lowest point.
    static bool sampleFloorPosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance,
                                    float maxRise);
    // The ground level of a city: kerbs and ramps, never the roofs, car tops
    // or walls the mesh also covers.
    static constexpr float kStreetRise = 1.0f;
    // Corners of the shortest path over the mesh; false when either end is off
    // the mesh or nothing connects them.
    static bool calculatePath(const glm::vec3& from, const glm::vec3& to,
                              std::vector<glm::vec3>& corners);
    static bool available();
};

}  // namespace ct

#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ct {

// Triangles to build a navigation mesh from, in world space.
struct NavGeometry {
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle
    // Solid volumes: their insides are not floor even where a floor runs
    // under them (surfaces alone would leave a building hollow).
    struct Solid {
        std::vector<glm::vec2> footprint;  // convex, x and z
        float minY = 0.0f, maxY = 0.0f;
        bool operator==(const Solid&) const = default;
    };
    std::vector<Solid> solids;

    // An oriented solid box, faces wound outwards.
    void addBox(const glm::vec3& center, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    int vertexCount() const { return int(verts.size() / 3); }
    int triangleCount() const { return int(tris.size() / 3); }
    bool operator==(const NavGeometry&) const = default;
};

}  // namespace ct

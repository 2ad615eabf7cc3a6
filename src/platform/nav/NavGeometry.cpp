/*
 * Collects world-space triangles and boxes into flat vertex and index arrays. Vertices are
 * appended and not shared between shapes, so each shape's indices start at the vertex count found
 * on entry. A box adds triangles for its surface and a Solid for its volume, which NavMeshBuilder
 * uses to take away the floor inside it.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>

namespace ct {

void NavGeometry::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    int base = vertexCount();
    for (const glm::vec3& v : {a, b, c}) verts.insert(verts.end(), {v.x, v.y, v.z});
    tris.insert(tris.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(const glm::vec3& center, const glm::vec3& h, const glm::quat& rot) {
    int base = vertexCount();
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: corner 5 is 101 in binary, so +x, -y, +z. The face table
        // below depends on this numbering.
        glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        glm::vec3 v = center + rot * local;
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    // Each face as corner indices; the winding is fixed below so normals face out.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto at = [&](int i) {
        size_t k = size_t(base + i) * 3;
        return glm::vec3(verts[k], verts[k + 1], verts[k + 2]);
    };
    for (const auto& f : faces) {
        int q[4] = {f[0], f[1], f[2], f[3]};
        glm::vec3 n = glm::cross(at(q[1]) - at(q[0]), at(q[2]) - at(q[0]));
        glm::vec3 mid = (at(q[0]) + at(q[2])) * 0.5f;
        // A normal pointing at the centre means the face is wound inwards; swapping its second and
        // fourth corners turns it round. Face 0, 2, 6, 4 of an unrotated box becomes 0, 4, 6, 2.
        if (glm::dot(n, mid - center) < 0) std::swap(q[1], q[3]);
        tris.insert(tris.end(),
                    {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
    }
    // Footprint: the convex hull of the corners seen from above.
    std::vector<glm::vec2> pts;
    Solid solid;
    solid.minY = 1e30f;
    solid.maxY = -1e30f;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 v = at(i);
        pts.emplace_back(v.x, v.z);
        solid.minY = std::min(solid.minY, v.y);
        solid.maxY = std::max(solid.maxY, v.y);
    }
    std::sort(pts.begin(), pts.end(),
              [](auto a, auto b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Monotone chain over the sorted points, one side and then back along the other. The <= 0
    // tests drop collinear and repeated points, so an unrotated box, whose corners fall in pairs,
    // ends with four.
    std::vector<glm::vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The walk back ends on the first point again, so the last entry goes.
    hull.resize(k > 0 ? k - 1 : 0);
    solid.footprint = std::move(hull);
    solids.push_back(std::move(solid));
}

}  // namespace ct

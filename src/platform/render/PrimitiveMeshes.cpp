/*
 * Builds the box, sphere, cylinder and plane meshes on the CPU and copies each into its own GL
 * vertex array and buffers. Every maker fills a vertex and an index list and ends in the same
 * upload step; the constructor stores the results by kind and the destructor deletes them, so both
 * need the GL context current. The shapes are centred on the origin and span at most -0.5 to 0.5,
 * which leaves size and place to the model matrix. Triangles wind counter-clockwise seen from
 * outside, and culling relies on that.
 */
#include "platform/render/PrimitiveMeshes.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace ct {

namespace {

// Uploaded as raw bytes, so the member order and the attribute pointers in upload() must change
// together.
struct MeshVertex {
    glm::vec3 pos, normal;
};

using Mesh = PrimitiveMeshes::Mesh;

Mesh upload(const std::vector<MeshVertex>& v, const std::vector<unsigned>& idx) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The vertex array records this binding, so it must be made while m.vao is bound; a draw then
    // needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)),
                 idx.data(), GL_STATIC_DRAW);
    // The mesh itself uses attributes 0 and 1; the renderer puts its per-instance data on 2 to 10
    // of the same vertex array.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(idx.size());
    return m;
}

// Quads are listed counter-clockwise seen from outside, in a right-handed
// sense; the renderer picks the front face to match the mirrored view.
void addQuad(std::vector<MeshVertex>& v, std::vector<unsigned>& idx, glm::vec3 a, glm::vec3 b,
             glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Taken before the corners are added: a second quad starts at 4 and gets indices 4, 5, 6, 4,
    // 6, 7.
    const unsigned base = static_cast<unsigned>(v.size());
    for (const glm::vec3& p : {a, b, c, d}) v.push_back({p, n});
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
}

Mesh makeBox() {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = s;
            glm::vec3 u(0.0f), w(0.0f);
            // The two axes after this one, wrapping round, so u cross w points along the positive
            // axis: for y (1) they are z (2) and x (0).
            u[(axis + 1) % 3] = 0.5f;
            w[(axis + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f;
            // On the negative side the outward normal is reversed, so the corners run the other
            // way round to stay counter-clockwise from outside.
            if (s > 0)
                addQuad(v, idx, c - u - w, c + u - w, c + u + w, c - u + w, n);
            else
                addQuad(v, idx, c - u - w, c - u + w, c + u + w, c + u - w, n);
        }
    return upload(v, idx);
}

Mesh makeSphere(int slices, int stacks) {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    // Rings run from the top pole (i = 0) to the bottom one, and each repeats its first point at
    // the end, so j + 1 needs no wrap. With 16 slices and 10 stacks that makes 17 * 11 = 187
    // vertices.
    for (int i = 0; i <= stacks; ++i) {
        float phi = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j <= slices; ++j) {
            float th = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
            glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            v.push_back({n * 0.5f, n});
        }
    }
    const unsigned row = static_cast<unsigned>(slices + 1);
    for (unsigned i = 0; i < static_cast<unsigned>(stacks); ++i)
        for (unsigned j = 0; j < static_cast<unsigned>(slices); ++j) {
            unsigned a = i * row + j, b = a + row;
            // Here a is on the upper ring and b straight below it. At each pole one of the two
            // triangles shrinks to practically no area, which is harmless.
            for (unsigned k : {a, a + 1, b + 1, a, b + 1, b}) idx.push_back(k);
        }
    return upload(v, idx);
}

Mesh makeCylinder(int slices) {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    for (int j = 0; j < slices; ++j) {
        float t0 = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
        float t1 = glm::two_pi<float>() * static_cast<float>(j + 1) / static_cast<float>(slices);
        glm::vec3 d0(std::cos(t0), 0, std::sin(t0)), d1(std::cos(t1), 0, std::sin(t1));
        const unsigned base = static_cast<unsigned>(v.size());
        // Each side quad has its own four vertices, but their normals point out along the radius,
        // so neighbours agree at the shared edge and the side shades as round.
        v.push_back({d0 * 0.5f + glm::vec3(0, -0.5f, 0), d0});
        v.push_back({d1 * 0.5f + glm::vec3(0, -0.5f, 0), d1});
        v.push_back({d1 * 0.5f + glm::vec3(0, 0.5f, 0), d1});
        v.push_back({d0 * 0.5f + glm::vec3(0, 0.5f, 0), d0});
        // The corners go bottom, bottom, top, top with the angle growing, which is clockwise from
        // outside, hence an index order different from addQuad's.
        for (unsigned i : {0u, 2u, 1u, 0u, 3u, 2u}) idx.push_back(base + i);
    }
    // The caps repeat the rim with a straight up or down normal; sharing the side's vertices would
    // round off the edge.
    for (float s : {1.0f, -1.0f}) {
        const unsigned centre = static_cast<unsigned>(v.size());
        v.push_back({{0, 0.5f * s, 0}, {0, s, 0}});
        for (int j = 0; j <= slices; ++j) {
            float t = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
            v.push_back({{0.5f * std::cos(t), 0.5f * s, 0.5f * std::sin(t)}, {0, s, 0}});
        }
        for (unsigned j = 0; j < static_cast<unsigned>(slices); ++j) {
            // Rim point j sits at centre + 1 + j. The top cap takes the later rim point first and
            // the bottom cap the earlier, so both face outward.
            if (s > 0)
                for (unsigned k : {centre, centre + j + 2, centre + j + 1}) idx.push_back(k);
            else
                for (unsigned k : {centre, centre + j + 1, centre + j + 2}) idx.push_back(k);
        }
    }
    return upload(v, idx);
}

Mesh makePlane() {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    // Wound to face up only, so with back faces culled it cannot be seen from below.
    addQuad(v, idx, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f},
            {0, 1, 0});
    return upload(v, idx);
}

}  // namespace

PrimitiveMeshes::PrimitiveMeshes() {
    meshes_[Box] = makeBox();
    meshes_[Sphere] = makeSphere(16, 10);
    // The coarse versions save work on far parts: 240 indices against 960 for the sphere, 96
    // against 192 for the cylinder.
    meshes_[SphereFar] = makeSphere(8, 5);
    meshes_[Cylinder] = makeCylinder(16);
    meshes_[CylinderFar] = makeCylinder(8);
    meshes_[Plane] = makePlane();
}

PrimitiveMeshes::~PrimitiveMeshes() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

}  // namespace ct

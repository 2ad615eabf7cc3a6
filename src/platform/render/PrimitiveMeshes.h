#pragma once
#include <array>

#include "platform/render/Gl.h"

namespace ct {

// The unit primitives every shape is drawn from, uploaded once. Round ones
// come in a fine and a coarse version for near and far parts.
class PrimitiveMeshes {
public:
    enum Kind { Box, Sphere, SphereFar, Cylinder, CylinderFar, Plane, kKinds };

    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    const Mesh& get(Kind k) const { return meshes_[k]; }
    // Curved surfaces need their normals blended across each face.
    static bool smooth(Kind k) { return k != Box && k != Plane; }

private:
    std::array<Mesh, kKinds> meshes_;
};

}  // namespace ct

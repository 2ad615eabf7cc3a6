#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Gl.h"

namespace ct {

class Engine;
class GlProgram;
class Transform;
struct FrameLighting;

// Particles and lines, drawn after the solid shapes: unlit, blended over
// them, hidden by what stands in front, fading into the fog. Needs a current
// GL context for its whole life.
class EffectRenderer {
public:
    EffectRenderer();
    ~EffectRenderer();
    EffectRenderer(const EffectRenderer&) = delete;
    EffectRenderer& operator=(const EffectRenderer&) = delete;
    const std::string& error() const { return error_; }

    struct Counts {
        int particles = 0, lines = 0, drawCalls = 0;
    };
    // `camera` gives the facing of the particles; `height` the window's pixels,
    // so nothing is drawn thinner than a pixel or two.
    Counts draw(Engine& engine, const FrameLighting& light, const Transform& camera,
                float fieldOfView, int height);

    struct Vertex {
        glm::vec3 pos;
        glm::vec4 color;
        glm::vec2 uv;  // -1..1 across the spot or band; the edge fades
    };

private:
    struct Quad {
        float depth;
        Vertex v[4];
    };
    void flush(std::vector<Vertex>& verts, bool additive, Counts& counts);

    std::unique_ptr<GlProgram> program_;
    GLint viewProj_ = -1, eye_ = -1, fogColor_ = -1, fog_ = -1, additive_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Quad> blended_, added_;
    std::vector<Vertex> verts_;
    std::string error_;
};

}  // namespace ct

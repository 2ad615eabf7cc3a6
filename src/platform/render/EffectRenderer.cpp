/*
 * Turns particles and lines into flat quads facing the viewer, built on the CPU in world space,
 * and draws them with one shader. draw() gathers the quads into two lists, one blended over the
 * scene and one added to it, sorts the first by distance, and expands each into triangles that
 * flush() uploads and draws in a single call. The lists are members cleared on each draw, so their
 * memory is reused from frame to frame. The constructor stops at a failed shader build and keeps
 * its error text; draw() needs a program that built.
 */
#include "platform/render/EffectRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/anim/LineRenderer.h"
#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShapeShaders.h"

namespace ct {

namespace {

const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vWorld = aPos;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog grows linearly between uFog.x and uFog.y: with 10 and 50, a point 30 away is half fogged.
// Additive colours fade to black instead of to the fog colour, since adding black changes nothing
// while adding fog would brighten the picture. The max() avoids a division by zero when both fog
// distances are equal.
const char* kEffectFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    // Soft edges: full inside half the radius, nothing at the rim.
    float edge = 1.0 - smoothstep(0.5, 1.0, length(vUv));
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vec3 col = uAdditive == 1 ? vColor.rgb * (1.0 - fog) : mix(vColor.rgb, uFogColor, fog);
    fragColor = vec4(col, vColor.a * edge);
}
)";

// Thinner than this many pixels, a spot or band would flicker in and out.
constexpr float kMinPixels = 1.5f;

using Vertex = EffectRenderer::Vertex;

}  // namespace

// On a failed build the early return leaves vao_ and vbo_ at 0, names that the glDelete calls in
// the destructor ignore.
EffectRenderer::EffectRenderer() {
    program_ = std::make_unique<GlProgram>(kEffectVertex, kEffectFragment);
    if (!program_->id()) {
        error_ = program_->error();
        return;
    }
    viewProj_ = program_->uniform("uViewProj");
    eye_ = program_->uniform("uEye");
    fogColor_ = program_->uniform("uFogColor");
    fog_ = program_->uniform("uFog");
    additive_ = program_->uniform("uAdditive");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the binding must
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
}

EffectRenderer::~EffectRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

EffectRenderer::Counts EffectRenderer::draw(Engine& engine, const FrameLighting& light,
                                            const Transform& camera, float fieldOfView,
                                            int height) {
    Counts counts;
    blended_.clear();
    added_.clear();
    const glm::vec3 eye = light.eye;
    const glm::vec3 right = camera.right(), up = camera.up();
    // Metres one pixel covers at one metre from the eye.
    const float pixel =
        2.0f * std::tan(glm::radians(fieldOfView) * 0.5f) / static_cast<float>(std::max(height, 1));
    // Raises a width to kMinPixels at that distance. With a 90 degree view and 1000 pixels of
    // height, a pixel covers 0.002 at distance 1, so at distance 10 nothing is narrower than 0.03.
    const auto widest = [&](float width, const glm::vec3& at) {
        return std::max(width, kMinPixels * pixel * glm::length(at - eye));
    };

    for (const ParticleSystem* ps : ActiveSet<ParticleSystem>::of(engine).items()) {
        std::vector<Quad>& out = ps->additive ? added_ : blended_;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const glm::vec4 c = ps->colorOf(p);
            if (c.a <= 0.0f) continue;
            const float half = widest(ps->sizeOf(p), p.position) * 0.5f;
            // A particle of size zero still gets the minimum width, so this skips one only when it
            // also sits exactly at the eye.
            if (half <= 0.0f) continue;
            const glm::vec3 r = right * half, u = up * half;
            Quad q;
            q.depth = glm::length(p.position - eye);
            q.v[0] = {p.position - r - u, c, {-1, -1}};
            q.v[1] = {p.position + r - u, c, {1, -1}};
            q.v[2] = {p.position + r + u, c, {1, 1}};
            q.v[3] = {p.position - r + u, c, {-1, 1}};
            out.push_back(q);
            ++counts.particles;
        }
    }

    for (const LineRenderer* line : ActiveSet<LineRenderer>::of(engine).items()) {
        const std::vector<glm::vec3> pts = line->worldPoints();
        if (pts.size() < 2 || line->color.a <= 0.0f) continue;
        float total = 0.0f;
        for (size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
        // The widths below divide by the total, which is zero when all points coincide.
        if (total <= 0.0f) continue;
        float along = 0.0f;
        for (size_t i = 1; i < pts.size(); ++i) {
            const glm::vec3 a = pts[i - 1], b = pts[i];
            const float len = glm::length(b - a);
            if (len <= 0.0f) continue;
            // Width follows the distance travelled, not the point number: from 2 to 0 over a
            // length of 10, a first segment of 4 ends at 1.2. The next segment starts at that same
            // width, so the band has no steps.
            const float wa = glm::mix(line->startWidth, line->endWidth, along / total);
            along += len;
            const float wb = glm::mix(line->startWidth, line->endWidth, along / total);
            // The band lies across the line and square to the view.
            glm::vec3 side = glm::cross(b - a, eye - (a + b) * 0.5f);
            // The cross product vanishes when the segment points straight at the eye and cannot be
            // normalized; the camera's right then serves as the side.
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : right;
            const glm::vec3 sa = side * (widest(wa, a) * 0.5f), sb = side * (widest(wb, b) * 0.5f);
            Quad q;
            q.depth = glm::length((a + b) * 0.5f - eye);
            // The first uv value stays 0 along the whole band, so the shader fades only its two
            // long edges and not the ends or the joints between segments.
            q.v[0] = {a - sa, line->color, {0, -1}};
            q.v[1] = {b - sb, line->color, {0, -1}};
            q.v[2] = {b + sb, line->color, {0, 1}};
            q.v[3] = {a + sa, line->color, {0, 1}};
            // Lines share the list with the blended particles, so both are sorted together,
            // segment by segment.
            blended_.push_back(q);
        }
        ++counts.lines;
    }
    // Returns before any GL state is touched.
    if (blended_.empty() && added_.empty()) return counts;

    glUseProgram(program_->id());
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(light.viewProj));
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform3fv(fogColor_, 1, glm::value_ptr(light.fogColor));
    glUniform2fv(fog_, 1, glm::value_ptr(light.fog));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Effects are tested against the depth of the solid shapes but write none, so a nearer effect
    // never cuts out another one drawn later.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    // Far to near, so each blends over what lies behind it.
    std::sort(blended_.begin(), blended_.end(),
              [](const Quad& x, const Quad& y) { return x.depth > y.depth; });
    // Two triangles share the diagonal from corner 0 to 2, so 10 quads become 60 vertices. Both
    // lists pass through verts_, so each must be flushed before the next emit.
    const auto emit = [&](const std::vector<Quad>& quads) {
        verts_.clear();
        for (const Quad& q : quads)
            for (int i : {0, 1, 2, 0, 2, 3}) verts_.push_back(q.v[i]);
    };
    emit(blended_);
    flush(verts_, false, counts);
    // Needs no sorting, as a sum comes out the same in any order.
    emit(added_);
    flush(verts_, true, counts);

    glDisable(GL_BLEND);
    // glClear obeys the depth mask too: left off, a later clear of the depth buffer would do
    // nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return counts;
}

// Relies on draw() having bound the program, vertex array and buffer and enabled blending. An
// empty list costs no draw call and is not counted.
void EffectRenderer::flush(std::vector<Vertex>& verts, bool additive, Counts& counts) {
    if (verts.empty()) return;
    // Both modes scale the new colour by its alpha; the additive one keeps the picture behind at
    // full strength, the other dims it by the same alpha.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(additive_, additive ? 1 : 0);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                 verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++counts.drawCalls;
}

}  // namespace ct

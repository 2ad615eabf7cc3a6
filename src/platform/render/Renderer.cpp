#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/ActiveSet.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/core/MeshShape.h"
#include "platform/render/EffectRenderer.h"
#include "platform/render/Gl.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/ShadowPlacement.h"
#include "platform/render/ShapeShaders.h"
#include "platform/render/StillCasters.h"

namespace ct {

namespace {

using Kind = PrimitiveMeshes::Kind;

// The six planes of a view-projection, for sphere tests (normals point in).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    std::array<glm::vec4, 6> p;
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& q : p) q /= glm::length(glm::vec3(q));
    return p;
}

bool sphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (const auto& q : planes)
        if (glm::dot(glm::vec3(q), c) + q.w < -r) return false;
    return true;
}

// Parts smaller than this share of their distance are below a pixel or two.
constexpr float kTinyPart = 0.0015f;
// Parts this small (eyes, lamps, hubs) cast no shadow worth its cost.
constexpr float kSmallCaster = 0.12f;
// Round parts smaller than this share of their distance (about ten pixels
// across) take the coarse mesh.
constexpr float kFarRound = 0.015f;

// Per-instance data, laid out as the vertex shaders' instance attributes.
struct Instance {
    glm::mat4 model;
    glm::mat3 normalMat;
    glm::vec4 color;
    glm::vec4 sizeGlow;  // size in metres, emission
    float depth;         // distance from the eye, for the draw order
};

void bindInstances(GLuint vbo, size_t first, bool full) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto at = [&](size_t offset) {
        return reinterpret_cast<void*>(first * sizeof(Instance) + offset);
    };
    const GLsizei stride = sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + sizeof(glm::vec4) * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    const GLuint extra[] = {6, 7, 8, 9, 10};
    if (!full) {
        for (GLuint a : extra) glDisableVertexAttribArray(a);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(6 + i);
        glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMat) + sizeof(glm::vec3) * i));
        glVertexAttribDivisor(6 + i, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribDivisor(9, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, sizeGlow)));
    glVertexAttribDivisor(10, 1);
}

Kind kindOf(MeshShape::Primitive p, bool far) {
    switch (p) {
        case MeshShape::Primitive::Sphere:
            return far ? Kind::SphereFar : Kind::Sphere;
        case MeshShape::Primitive::Cylinder:
            return far ? Kind::CylinderFar : Kind::Cylinder;
        case MeshShape::Primitive::Plane:
            return Kind::Plane;
        default:
            return Kind::Box;
    }
}

// The big occluders first so the depth test spares the shading of what they
// hide; the ground last.
constexpr Kind kDrawOrder[] = {Kind::Box,    Kind::Cylinder,  Kind::CylinderFar,
                               Kind::Sphere, Kind::SphereFar, Kind::Plane};

}  // namespace

struct Renderer::Impl {
    ShapeShaders shaders;
    PrimitiveMeshes meshes;
    ShadowMap shadow;
    ShadowPlacement place;
    StillCasters still;
    EffectRenderer effects;
    GLuint instanceVbo = 0;
    unsigned frame = 0;
    // Parts seen by the camera; each belongs to a batch of one material,
    // mesh and winding, drawn in one call.
    static constexpr size_t kBatches = ShapeShaders::kVariants * Kind::kKinds * 2;
    std::vector<Instance> seen;
    struct Order {
        int kindRank;
        float batchRank;  // planes: 0, so their layers interleave by height
        float depth;
        unsigned batch, at;
    };
    std::vector<Order> order;
    std::array<float, kBatches> nearest{};
    // Parts that cast over the still map, with the meshes they take there
    // and in the frame map (0xff: not over it), and which of them are still.
    std::vector<StillCasters::Caster> candidates;
    std::vector<std::pair<Kind, unsigned char>> candidateKinds;
    std::vector<char> isStill;
    // Parts drawn into the still map and the moving ones drawn into the
    // frame map, by mesh.
    std::array<std::vector<Instance>, Kind::kKinds> stillCasters, casters;
    std::vector<Instance> upload;
    // What the frame map holds: drawn again only when the still map, the
    // frame map's place or a moving caster in it changed.
    bool shadowHeld = false;
    glm::mat4 shadowVP{1.0f};
    std::array<std::vector<glm::mat4>, Kind::kKinds> shadowModels;

    bool shadowStillHolds(const glm::mat4& vp) const {
        if (!shadowHeld || vp != shadowVP) return false;
        for (size_t k = 0; k < casters.size(); ++k) {
            if (casters[k].size() != shadowModels[k].size()) return false;
            for (size_t i = 0; i < casters[k].size(); ++i)
                if (casters[k][i].model != shadowModels[k][i]) return false;
        }
        return true;
    }
    void holdShadow(const glm::mat4& vp) {
        shadowHeld = true;
        shadowVP = vp;
        for (size_t k = 0; k < casters.size(); ++k) {
            shadowModels[k].clear();
            for (const Instance& in : casters[k]) shadowModels[k].push_back(in.model);
        }
    }

    static unsigned batchOf(const ShapeShaders::Variant& v, Kind k, bool mirrored) {
        return (static_cast<unsigned>(v.index()) * Kind::kKinds + k) * 2 + (mirrored ? 1 : 0);
    }
    static Kind kindOfBatch(unsigned b) { return static_cast<Kind>((b / 2) % Kind::kKinds); }
    static ShapeShaders::Variant variantOfBatch(unsigned b) {
        const unsigned vi = b / 2 / Kind::kKinds;
        return {static_cast<int>(vi & 3), (vi & 4) != 0, (vi & 8) != 0, (vi & 16) != 0};
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    if (!s.shaders.error().empty()) {
        error_ = s.shaders.error();
        return;
    }
    if (!s.effects.error().empty()) {
        error_ = s.effects.error();
        return;
    }
    if (!s.shadow.ok()) {
        error_ = "the shadow map framebuffer is incomplete";
        return;
    }
    glGenBuffers(1, &s.instanceVbo);
    ok_ = true;
}

Renderer::~Renderer() { glDeleteBuffers(1, &impl_->instanceVbo); }

void Renderer::draw(Engine& engine, int width, int height) {
    stats_ = {};
    Camera* cam = Camera::current();
    glm::vec4 bg = cam ? cam->background : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ok_ || !cam || width <= 0 || height <= 0) return;
    Impl& s = *impl_;
    ++s.frame;

    cam->aspect = static_cast<float>(width) / static_cast<float>(height);
    FrameLighting f;
    f.viewProj = cam->viewProjection();
    f.eye = cam->transform().position();

    Light* light = Light::current();
    glm::vec3 lightDir = light ? light->direction() : glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));
    if (glm::length(lightDir) < 1e-4f) lightDir = {0, -1, 0};
    f.lightDir = glm::normalize(lightDir);
    f.lightColor = light ? light->color * light->intensity : glm::vec3(0.95f);
    f.ambient = light ? light->ambient : glm::vec3(0.45f);
    f.fogColor = light ? light->fogColor : glm::vec3(bg);
    f.fog = light ? glm::vec2(light->fogStart, light->fogEnd)
                  : glm::vec2(cam->farClip * 0.4f, cam->farClip);
    const bool shadows = !light || light->shadows;
    // Past the fog's end a part is all fog; where the fog matches the sky it
    // cannot be told from the background, so it is not drawn at all.
    float reach = cam->farClip;
    if (f.fog.y > f.fog.x && glm::length(f.fogColor - glm::vec3(bg)) < 0.01f)
        reach = std::min(reach, f.fog.y);

    {
        // The lamps that reach nearest the camera.
        std::vector<std::pair<float, const Light*>> lamps;
        for (const Light* l : Light::pointLights()) {
            if (l->range <= 0.0f || l->intensity <= 0.0f) continue;
            lamps.emplace_back(glm::length(l->transform().position() - f.eye) - l->range, l);
        }
        std::sort(lamps.begin(), lamps.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        f.lampCount = static_cast<int>(std::min<size_t>(lamps.size(), FrameLighting::kMaxLamps));
        for (int i = 0; i < f.lampCount; ++i) {
            f.lampPosRange[i] =
                glm::vec4(lamps[i].second->transform().position(), lamps[i].second->range);
            f.lampColor[i] = lamps[i].second->color * lamps[i].second->intensity;
        }
    }
    const auto litByLamp = [&](const glm::vec3& c, float r) {
        for (int i = 0; i < f.lampCount; ++i)
            if (glm::length(glm::vec3(f.lampPosRange[i]) - c) < f.lampPosRange[i].w + r)
                return true;
        return false;
    };

    s.seen.clear();
    s.order.clear();
    s.nearest.fill(1e30f);
    for (auto& b : s.casters) b.clear();
    for (auto& b : s.stillCasters) b.clear();
    s.candidates.clear();
    s.candidateKinds.clear();
    const auto planes = frustumPlanes(f.viewProj);
    bool mapMoved = false;
    if (shadows) {
        mapMoved = s.place.fit(f.eye, cam->transform().forward(), f.lightDir);
        f.lightVP = s.place.lightVP();
    }
    for (MeshShape* shape : ActiveSet<MeshShape>::of(engine).items()) {
        ++stats_.shapes;
        const bool casts = shadows && shape->castShadows;
        const std::vector<MeshShape::WorldPart>& parts = shape->worldParts();
        for (size_t pi = 0; pi < parts.size(); ++pi) {
            const MeshShape::WorldPart& w = parts[pi];
            const float dist = glm::length(w.centre - f.eye);
            const bool inView = dist - w.radius < reach && w.radius > dist * kTinyPart &&
                                sphereVisible(planes, w.centre, w.radius);
            const bool overMap = shadows && s.place.covers(w.centre, w.radius);
            const Kind kind = kindOf(w.part.primitive, w.radius < dist * kFarRound);
            if (casts && w.radius > kSmallCaster &&
                w.part.primitive != MeshShape::Primitive::Plane &&
                s.place.stillCovers(w.centre, w.radius)) {
                s.candidates.push_back({shape, static_cast<unsigned>(pi), shape->placedFrame(),
                                        shape->lastMovedFrame(), w.model});
                // Drawn once, the still map takes the fine mesh whatever the
                // distance.
                s.candidateKinds.emplace_back(kindOf(w.part.primitive, false),
                                              overMap ? static_cast<unsigned char>(kind) : 0xff);
            }
            if (!inView) continue;
            Instance in;
            in.model = w.model;
            in.normalMat = w.normal;
            in.color = w.part.color;
            in.sizeGlow = glm::vec4(w.size, w.part.emission);
            // Ground, pavements and streets lie in layers: the one nearest the
            // eye's height hides the others, whatever their centres' distance.
            in.depth = kind == Kind::Plane ? std::abs(f.eye.y - w.centre.y) : dist;
            ShapeShaders::Variant v;
            v.pattern = static_cast<int>(w.part.pattern);
            v.smooth = PrimitiveMeshes::smooth(kind);
            v.shadows = overMap;
            v.lamps = f.lampCount > 0 && litByLamp(w.centre, w.radius);
            const unsigned batch = Impl::batchOf(v, kind, w.mirrored);
            s.nearest[batch] = std::min(s.nearest[batch], in.depth);
            s.order.push_back({0, 0.0f, in.depth, batch, static_cast<unsigned>(s.seen.size())});
            s.seen.push_back(in);
            ++stats_.drawn;
        }
    }

    // Near parts first, so the depth test spares the shading of what they
    // hide: the meshes in their order, the batches of each by their nearest
    // part, the parts of each batch near to far. The software rasteriser
    // pays for every hidden layer of ground drawn before the one on top.
    std::array<int, Kind::kKinds> rank{};
    for (size_t i = 0; i < std::size(kDrawOrder); ++i) rank[kDrawOrder[i]] = static_cast<int>(i);
    for (Impl::Order& o : s.order) {
        const Kind k = Impl::kindOfBatch(o.batch);
        o.kindRank = rank[k];
        o.batchRank = k == Kind::Plane ? 0.0f : s.nearest[o.batch];
    }
    const int planeRank = rank[Kind::Plane];
    std::sort(s.order.begin(), s.order.end(),
              [planeRank](const Impl::Order& x, const Impl::Order& y) {
                  if (x.kindRank != y.kindRank) return x.kindRank < y.kindRank;
                  if (x.batchRank != y.batchRank) return x.batchRank < y.batchRank;
                  if (x.kindRank != planeRank && x.batch != y.batch) return x.batch < y.batch;
                  return x.depth < y.depth;
              });

    bool drawStill = false;
    if (shadows) {
        drawStill = s.still.plan(engine.frameCount(), mapMoved, s.candidates, s.isStill);
        for (size_t i = 0; i < s.candidates.size(); ++i) {
            Instance in;
            in.model = s.candidates[i].model;
            if (s.isStill[i]) {
                if (drawStill) s.stillCasters[s.candidateKinds[i].first].push_back(in);
            } else if (s.candidateKinds[i].second != 0xff) {
                s.casters[s.candidateKinds[i].second].push_back(in);
            }
        }
        stats_.stillCasters = static_cast<int>(s.still.held());
        for (const auto& c : s.casters) stats_.movingCasters += static_cast<int>(c.size());
    } else {
        s.still.forget();
    }

    // One upload for the frame: the casters of each map that must be drawn
    // again, then the seen parts.
    const bool drawShadow = shadows && (drawStill || !s.shadowStillHolds(f.lightVP));
    s.upload.clear();
    std::array<size_t, Kind::kKinds> casterAt{}, stillAt{};
    for (size_t k = 0; k < s.casters.size() && drawShadow; ++k) {
        casterAt[k] = s.upload.size();
        s.upload.insert(s.upload.end(), s.casters[k].begin(), s.casters[k].end());
    }
    for (size_t k = 0; k < s.stillCasters.size() && drawStill; ++k) {
        stillAt[k] = s.upload.size();
        s.upload.insert(s.upload.end(), s.stillCasters[k].begin(), s.stillCasters[k].end());
    }
    const size_t seenAt = s.upload.size();
    for (const Impl::Order& o : s.order) s.upload.push_back(s.seen[o.at]);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.upload.size() * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
    if (!s.upload.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(s.upload.size() * sizeof(Instance)),
                        s.upload.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    const auto drawCasters = [&](const std::array<std::vector<Instance>, Kind::kKinds>& casters,
                                 const std::array<size_t, Kind::kKinds>& at) {
        for (size_t k = 0; k < casters.size(); ++k) {
            const auto n = static_cast<GLsizei>(casters[k].size());
            if (n == 0) continue;
            const PrimitiveMeshes::Mesh& m = s.meshes.get(static_cast<Kind>(k));
            glBindVertexArray(m.vao);
            bindInstances(s.instanceVbo, at[k], false);
            glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, n);
            ++stats_.drawCalls;
        }
    };
    if (drawStill) {
        s.shadow.beginStill();
        s.shaders.useShadow(s.place.stillVP());
        drawCasters(s.stillCasters, stillAt);
        ++stats_.stillShadowDraws;
    }
    if (drawShadow) {
        // The still map's square under the frame map, then what moves.
        s.shadow.beginFrame(s.place.offset().x, s.place.offset().y);
        s.shaders.useShadow(f.lightVP);
        drawCasters(s.casters, casterAt);
        s.shadow.end(width, height);
        s.holdShadow(f.lightVP);
        ++stats_.shadowDraws;
    } else if (!shadows) {
        s.shadowHeld = false;
        s.place.forget();
    }
    if (shadows) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.shadow.texture());
    }

    // The view mirrors Z, so outward faces wind clockwise on screen; a
    // mirrored part flips that again.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // One call for each run of parts of the same batch.
    for (size_t i = 0; i < s.order.size();) {
        const unsigned batch = s.order[i].batch;
        size_t j = i + 1;
        while (j < s.order.size() && s.order[j].batch == batch) ++j;
        const Kind kind = Impl::kindOfBatch(batch);
        const ShapeShaders::Variant v = Impl::variantOfBatch(batch);
        const PrimitiveMeshes::Mesh& m = s.meshes.get(kind);
        glFrontFace(batch % 2 ? GL_CCW : GL_CW);
        glBindVertexArray(m.vao);
        bindInstances(s.instanceVbo, seenAt + i, true);
        const auto run = [&](const ShapeShaders::Variant& as) {
            if (!s.shaders.use(as, f, s.frame)) return;
            glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(j - i));
            ++stats_.drawCalls;
        };
        if (v.shadows && !v.smooth) {
            // A flat face turned from the sun is unlit whatever the shadow
            // map holds: it skips the look-up, the costliest part of shading.
            ShapeShaders::Variant toward = v, away = v;
            toward.sunSide = 1;
            away.sunSide = 2;
            away.shadows = false;
            run(toward);
            run(away);
        } else {
            run(v);
        }
        i = j;
    }
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);

    const EffectRenderer::Counts fx =
        s.effects.draw(engine, f, cam->transform(), cam->fieldOfView, height);
    stats_.particles = fx.particles;
    stats_.lines = fx.lines;
    stats_.drawCalls += fx.drawCalls;
    glDisable(GL_DEPTH_TEST);
}

}  // namespace ct

#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/core/MeshShape.h"
#include "platform/render/Gl.h"

namespace ct {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
// One instance per part: its placement, normal matrix and look.
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMat;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iSizeGlow;
layout(location = 11) in float iPattern;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vLight;
flat out vec4 vColor;
flat out vec4 vSizeGlow;
flat out int vPattern;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iNormalMat * aNormal;
    vLocal = aPos;
    vLocalNormal = aNormal;
    vLight = uLightVP * w;
    vColor = iColor;
    vSizeGlow = iSizeGlow;
    vPattern = int(iPattern + 0.5);
    gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vLight;
flat in vec4 vColor;
flat in vec4 vSizeGlow;
flat in int vPattern;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
// Lamps near the camera: position and range, colour times intensity.
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
out vec4 fragColor;

float hash(vec3 p) {
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

float shadowFactor(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // The depth range is 400 m: 0.0002 is 8 cm, more on faces turned from the sun.
    float bias = 0.0002 + 0.0006 * (1.0 - abs(dot(n, -uLightDir)));
    // One lookup: the map's linear filter already blends the four texels around it.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    float glow = vSizeGlow.w;
    vec3 uSize = vSizeGlow.xyz;
    vec3 m = vLocal * uSize;  // metres on the part
    if (vPattern == 1 && abs(vLocalNormal.y) < 0.5) {
        // Windows: a bay every 2.5 m along the wall, a floor every 3 m.
        bool sideX = abs(vLocalNormal.x) > 0.5;
        float u = (sideX ? m.z : m.x) + 100.0;
        float v = m.y + uSize.y * 0.5;
        vec2 cell = floor(vec2(u / 2.5, v / 3.0));
        vec2 f = fract(vec2(u / 2.5, v / 3.0));
        if (f.x > 0.22 && f.x < 0.78 && f.y > 0.3 && f.y < 0.82 && v < uSize.y - 0.8) {
            float lit = hash(vec3(cell, sign(vLocalNormal.x) + 3.0 * sign(vLocalNormal.z)));
            if (lit > 0.55) { base = vec3(1.0, 0.86, 0.52); glow = 0.85; }
            else base = vec3(0.16, 0.21, 0.3);
        }
    } else if (vPattern == 2) {
        vec2 g = abs(fract(m.xz / 4.0 + 0.5) - 0.5) * 4.0;
        if (min(g.x, g.y) < 0.06) base *= 0.8;
    } else if (vPattern == 3 && vLocalNormal.y > 0.5) {
        float halfWidth = uSize.x * 0.5;
        float dash = fract(m.z / 6.0);
        if (abs(m.x) < 0.08 && dash < 0.5) base = vec3(0.95, 0.85, 0.3);
        else if (abs(abs(m.x) - (halfWidth - 0.35)) < 0.08) base = vec3(0.9);
    }
    float facing = dot(n, -uLightDir);
    float diffuse = facing > 0.0 ? facing * shadowFactor(n) : 0.0;
    // Sky from above, a little bounce from below, and a soft fill opposite
    // the sun so faces in shade keep their shape.
    float sky = 0.8 + 0.2 * n.y;
    float fill = max(dot(n, vec3(uLightDir.x, 0.0, uLightDir.z)), 0.0) * 0.25;
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLamp = uPointPosRange[i].xyz - vWorld;
        float d = length(toLamp);
        float reach = clamp(1.0 - d / uPointPosRange[i].w, 0.0, 1.0);
        lamps += uPointColor[i] * (reach * reach * max(dot(n, toLamp / max(d, 0.001)), 0.0));
    }
    vec3 lit = base * (uAmbient * sky + uLightColor * (diffuse + fill) + lamps);
    vec3 col = mix(lit, base, clamp(glow, 0.0, 1.0));
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(col, uFogColor, fog), vColor.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * iModel * vec4(aPos, 1.0); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

struct Vertex {
    glm::vec3 pos, normal;
};

struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

Mesh upload(const std::vector<Vertex>& v, const std::vector<unsigned>& idx) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)),
                 idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(idx.size());
    return m;
}

// Quads are listed counter-clockwise seen from outside, in a right-handed
// sense; the renderer picks the front face to match the mirrored view.
void addQuad(std::vector<Vertex>& v, std::vector<unsigned>& idx, glm::vec3 a, glm::vec3 b,
             glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const unsigned base = static_cast<unsigned>(v.size());
    for (const glm::vec3& p : {a, b, c, d}) v.push_back({p, n});
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
}

Mesh makeBox() {
    std::vector<Vertex> v;
    std::vector<unsigned> idx;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = s;
            glm::vec3 u(0.0f), w(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            w[(axis + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f;
            if (s > 0)
                addQuad(v, idx, c - u - w, c + u - w, c + u + w, c - u + w, n);
            else
                addQuad(v, idx, c - u - w, c - u + w, c + u + w, c + u - w, n);
        }
    return upload(v, idx);
}

Mesh makeSphere(int slices, int stacks) {
    std::vector<Vertex> v;
    std::vector<unsigned> idx;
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
            for (unsigned k : {a, a + 1, b + 1, a, b + 1, b}) idx.push_back(k);
        }
    return upload(v, idx);
}

Mesh makeCylinder(int slices) {
    std::vector<Vertex> v;
    std::vector<unsigned> idx;
    for (int j = 0; j < slices; ++j) {
        float t0 = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
        float t1 = glm::two_pi<float>() * static_cast<float>(j + 1) / static_cast<float>(slices);
        glm::vec3 d0(std::cos(t0), 0, std::sin(t0)), d1(std::cos(t1), 0, std::sin(t1));
        const unsigned base = static_cast<unsigned>(v.size());
        v.push_back({d0 * 0.5f + glm::vec3(0, -0.5f, 0), d0});
        v.push_back({d1 * 0.5f + glm::vec3(0, -0.5f, 0), d1});
        v.push_back({d1 * 0.5f + glm::vec3(0, 0.5f, 0), d1});
        v.push_back({d0 * 0.5f + glm::vec3(0, 0.5f, 0), d0});
        for (unsigned i : {0u, 2u, 1u, 0u, 3u, 2u}) idx.push_back(base + i);
    }
    for (float s : {1.0f, -1.0f}) {
        const unsigned centre = static_cast<unsigned>(v.size());
        v.push_back({{0, 0.5f * s, 0}, {0, s, 0}});
        for (int j = 0; j <= slices; ++j) {
            float t = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
            v.push_back({{0.5f * std::cos(t), 0.5f * s, 0.5f * std::sin(t)}, {0, s, 0}});
        }
        for (unsigned j = 0; j < static_cast<unsigned>(slices); ++j) {
            if (s > 0)
                for (unsigned k : {centre, centre + j + 2, centre + j + 1}) idx.push_back(k);
            else
                for (unsigned k : {centre, centre + j + 1, centre + j + 2}) idx.push_back(k);
        }
    }
    return upload(v, idx);
}

Mesh makePlane() {
    std::vector<Vertex> v;
    std::vector<unsigned> idx;
    addQuad(v, idx, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return upload(v, idx);
}

GLuint compile(GLenum kind, const char* src, std::string& err) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err += log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string& err) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, err);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, err);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        err += log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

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

constexpr int kShadowSize = 1024;
constexpr size_t kMaxLamps = 8;  // matches the shader's arrays
constexpr float kShadowRadius = 60.0f;
// Parts smaller than this share of their distance are below a pixel or two.
constexpr float kTinyPart = 0.0015f;
// Parts this small (eyes, lamps, hubs) cast no shadow worth its cost.
constexpr float kSmallCaster = 0.12f;

// Per-instance data, laid out as the vertex shader's instance attributes.
struct Instance {
    glm::mat4 model;
    glm::mat3 normalMat;
    glm::vec4 color;
    glm::vec4 sizeGlow;  // size in metres, emission
    float pattern;
    float depth;  // distance from the eye, for the draw order
};

// The parts of one mesh drawn in one call; mirrored parts wind the other way.
struct Batch {
    std::vector<Instance> main, shadow;
};

void bindInstances(GLuint vbo, size_t first, bool full) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto at = [&](size_t offset) {
        return reinterpret_cast<void*>(first * sizeof(Instance) + offset);
    };
    const GLsizei stride = sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + sizeof(glm::vec4) * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    const GLuint extra[] = {6, 7, 8, 9, 10, 11};
    if (!full) {
        for (GLuint a : extra) glDisableVertexAttribArray(a);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(6 + i);
        glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normalMat) + sizeof(glm::vec3) * i));
        glVertexAttribDivisor(6 + i, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribDivisor(9, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, sizeGlow)));
    glVertexAttribDivisor(10, 1);
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, pattern)));
    glVertexAttribDivisor(11, 1);
}

}  // namespace

struct Renderer::Impl {
    GLuint program = 0, shadowProgram = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint instanceVbo = 0;
    Mesh box, sphere, cylinder, plane;
    // Indexed by mesh (box, sphere, cylinder, plane) * 2 + mirrored.
    std::array<Batch, 8> batches;
    std::vector<Instance> upload;

    struct {
        GLint viewProj, lightVP, lightDir, lightColor, ambient, fogColor, fog, eye, shadows, shadowMap;
        GLint pointCount, pointPosRange, pointColor;
    } u{};
    GLint shadowLightVP = -1;

    int meshIndex(MeshShape::Primitive p) const {
        switch (p) {
            case MeshShape::Primitive::Sphere: return 1;
            case MeshShape::Primitive::Cylinder: return 2;
            case MeshShape::Primitive::Plane: return 3;
            default: return 0;
        }
    }
    const Mesh& mesh(int index) const {
        const Mesh* all[] = {&box, &sphere, &cylinder, &plane};
        return *all[index];
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.program = link(kVertex, kFragment, error_);
    s.shadowProgram = link(kShadowVertex, kShadowFragment, error_);
    if (!s.program || !s.shadowProgram) return;
    auto loc = [&](const char* n) { return glGetUniformLocation(s.program, n); };
    s.u = {loc("uViewProj"), loc("uLightVP"), loc("uLightDir"), loc("uLightColor"), loc("uAmbient"),
           loc("uFogColor"), loc("uFog"),     loc("uEye"),      loc("uShadows"),    loc("uShadowMap"),
           loc("uPointCount"), loc("uPointPosRange[0]"), loc("uPointColor[0]")};
    glGenBuffers(1, &s.instanceVbo);
    s.shadowLightVP = glGetUniformLocation(s.shadowProgram, "uLightVP");

    s.box = makeBox();
    s.sphere = makeSphere(20, 12);
    s.cylinder = makeCylinder(20);
    s.plane = makePlane();

    glGenTextures(1, &s.shadowTex);
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error_ = "the shadow map framebuffer is incomplete";
        return;
    }
    ok_ = true;
}

Renderer::~Renderer() {
    Impl& s = *impl_;
    for (Mesh* m : {&s.box, &s.sphere, &s.cylinder, &s.plane}) {
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
        glDeleteVertexArrays(1, &m->vao);
    }
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteFramebuffers(1, &s.shadowFbo);
    glDeleteTextures(1, &s.shadowTex);
    glDeleteProgram(s.program);
    glDeleteProgram(s.shadowProgram);
}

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

    cam->aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 viewProj = cam->viewProjection();
    const glm::vec3 eye = cam->transform().position();

    Light* light = Light::current();
    glm::vec3 lightDir = light ? light->direction() : glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));
    if (glm::length(lightDir) < 1e-4f) lightDir = {0, -1, 0};
    lightDir = glm::normalize(lightDir);
    const glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(0.95f);
    const glm::vec3 ambient = light ? light->ambient : glm::vec3(0.45f);
    const glm::vec3 fogColor = light ? light->fogColor : glm::vec3(bg);
    const glm::vec2 fog = light ? glm::vec2(light->fogStart, light->fogEnd)
                                : glm::vec2(cam->farClip * 0.4f, cam->farClip);
    const bool shadows = !light || light->shadows;

    // Sort every part into its mesh's batch: seen by the camera, casting a
    // shadow, or both.
    for (Batch& b : s.batches) {
        b.main.clear();
        b.shadow.clear();
    }
    const auto planes = frustumPlanes(viewProj);
    // The shadow map covers a square around the ground ahead of the camera.
    const glm::vec3 shadowCentre = eye + cam->transform().forward() * (kShadowRadius * 0.5f);
    glm::mat4 lightView(1.0f), lightVP(1.0f);
    if (shadows) {
        glm::vec3 up = std::abs(lightDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        lightView = glm::lookAt(shadowCentre - lightDir * 200.0f, shadowCentre, up);
        // Snap to whole texels so shadows do not crawl as the camera moves.
        const float texel = 2.0f * kShadowRadius / kShadowSize;
        glm::vec4 o = lightView * glm::vec4(shadowCentre, 1.0f);
        glm::vec2 snap(std::floor(o.x / texel) * texel - o.x, std::floor(o.y / texel) * texel - o.y);
        lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * lightView;
        lightVP = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 400.0f) *
                  lightView;
    }
    for (MeshShape* shape : engine.findObjectsOfType<MeshShape>()) {
        if (!shape->enabled()) continue;
        ++stats_.shapes;
        const glm::mat4 world = shape->transform().localToWorld();
        const glm::vec3 scale = glm::abs(shape->transform().lossyScale());
        const bool casts = shadows && shape->castShadows;
        for (const MeshShape::Part& p : shape->cachedParts()) {
            Instance in;
            in.model = world * p.local;
            const glm::vec3 centre(in.model[3]);
            const float radius = 0.5f * glm::length(glm::vec3(glm::length(glm::vec3(in.model[0])),
                                                              glm::length(glm::vec3(in.model[1])),
                                                              glm::length(glm::vec3(in.model[2]))));
            const float dist = glm::length(centre - eye);
            const bool inView = sphereVisible(planes, centre, radius) && radius > dist * kTinyPart;
            bool inShadow = casts && radius > kSmallCaster && p.primitive != MeshShape::Primitive::Plane;
            if (inShadow) {
                const glm::vec3 l = glm::vec3(lightView * glm::vec4(centre, 1.0f));
                inShadow = std::abs(l.x) < kShadowRadius + radius && std::abs(l.y) < kShadowRadius + radius;
            }
            if (!inView && !inShadow) continue;
            const glm::mat3 m3(in.model);
            const int mi = s.meshIndex(p.primitive) * 2 + (glm::determinant(m3) < 0 ? 1 : 0);
            if (inShadow) s.batches[mi].shadow.push_back(in);
            if (!inView) continue;
            in.normalMat = glm::transpose(glm::inverse(m3));
            in.color = p.color;
            in.sizeGlow = glm::vec4(p.size * scale, p.emission);
            in.pattern = static_cast<float>(p.pattern);
            in.depth = dist;
            s.batches[mi].main.push_back(in);
            ++stats_.drawn;
        }
    }

    // Near parts first, so the depth test spares the shading of what they hide.
    for (Batch& b : s.batches)
        std::sort(b.main.begin(), b.main.end(),
                  [](const Instance& x, const Instance& y) { return x.depth < y.depth; });

    // One upload for the frame: the shadow lists, then the main lists.
    s.upload.clear();
    std::array<size_t, 8> shadowAt{}, mainAt{};
    for (size_t b = 0; b < s.batches.size(); ++b) {
        shadowAt[b] = s.upload.size();
        s.upload.insert(s.upload.end(), s.batches[b].shadow.begin(), s.batches[b].shadow.end());
    }
    for (size_t b = 0; b < s.batches.size(); ++b) {
        mainAt[b] = s.upload.size();
        s.upload.insert(s.upload.end(), s.batches[b].main.begin(), s.batches[b].main.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.upload.size() * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    if (!s.upload.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.upload.size() * sizeof(Instance)),
                        s.upload.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(s.shadowProgram);
        glUniformMatrix4fv(s.shadowLightVP, 1, GL_FALSE, glm::value_ptr(lightVP));
        for (size_t b = 0; b < s.batches.size(); ++b) {
            const auto n = static_cast<GLsizei>(s.batches[b].shadow.size());
            if (n == 0) continue;
            const Mesh& m = s.mesh(static_cast<int>(b / 2));
            glBindVertexArray(m.vao);
            bindInstances(s.instanceVbo, shadowAt[b], false);
            glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, n);
            ++stats_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }

    glUseProgram(s.program);
    glUniformMatrix4fv(s.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(s.u.lightVP, 1, GL_FALSE, glm::value_ptr(lightVP));
    glUniform3fv(s.u.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(s.u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(s.u.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(s.u.fogColor, 1, glm::value_ptr(fogColor));
    glUniform2fv(s.u.fog, 1, glm::value_ptr(fog));
    glUniform3fv(s.u.eye, 1, glm::value_ptr(eye));
    glUniform1i(s.u.shadows, shadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    glUniform1i(s.u.shadowMap, 0);
    {
        // The lamps that reach nearest the camera.
        std::vector<std::pair<float, const Light*>> lamps;
        for (const Light* l : Light::pointLights()) {
            if (l->range <= 0.0f || l->intensity <= 0.0f) continue;
            const float gap = glm::length(l->transform().position() - eye) - l->range;
            lamps.emplace_back(gap, l);
        }
        std::sort(lamps.begin(), lamps.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        if (lamps.size() > kMaxLamps) lamps.resize(kMaxLamps);
        std::array<glm::vec4, kMaxLamps> posRange{};
        std::array<glm::vec3, kMaxLamps> colors{};
        for (size_t i = 0; i < lamps.size(); ++i) {
            posRange[i] = glm::vec4(lamps[i].second->transform().position(), lamps[i].second->range);
            colors[i] = lamps[i].second->color * lamps[i].second->intensity;
        }
        glUniform1i(s.u.pointCount, static_cast<GLint>(lamps.size()));
        glUniform4fv(s.u.pointPosRange, kMaxLamps, glm::value_ptr(posRange[0]));
        glUniform3fv(s.u.pointColor, kMaxLamps, glm::value_ptr(colors[0]));
    }
    // The view mirrors Z, so outward faces wind clockwise on screen; a
    // mirrored part flips that again.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (size_t b = 0; b < s.batches.size(); ++b) {
        const auto n = static_cast<GLsizei>(s.batches[b].main.size());
        if (n == 0) continue;
        const Mesh& m = s.mesh(static_cast<int>(b / 2));
        glFrontFace(b % 2 ? GL_CCW : GL_CW);
        glBindVertexArray(m.vao);
        bindInstances(s.instanceVbo, mainAt[b], true);
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, n);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace ct

/*
 * Builds the shape programs from one pair of GLSL sources and feeds them the frame's lighting.
 * use() turns a Variant into a slot in the program table, has build() compile it the first time,
 * then binds it and sets its uniforms if this frame has not done so yet. The shadow pass has a
 * small program of its own, compiled in the constructor and bound by useShadow(). Everything here
 * needs a current GL context.
 */
#include "platform/render/ShapeShaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace ct {

namespace {

// Holds no #version line because header() supplies it with the macros. The matrices fill several
// locations each, iModel 2 to 5 and iNormalMat 6 to 8, so the instance layout must match. Adding
// 100 m along a wall shifts it by exactly 40 bays, which leaves the windows in place. SUN_SIDE
// needs SMOOTH 0, since vFacing exists only there; the corners of a flat face share one normal, so
// a dropped triangle goes whole to (2, 2, 2), outside the clip volume.
const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
// One instance per part: its placement, normal matrix and look.
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMat;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iSizeGlow;
uniform mat4 uViewProj;
#if SHADOWS
uniform mat4 uLightVP;
out vec3 vShadow;
#endif
out vec3 vWorld;
#if SMOOTH
out vec3 vNormal;
#else
flat out vec3 vNormal;
// The sun's angle, the sky's light and the fill are the same all over a
// flat face: worked out once a vertex instead of once a pixel.
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out float vFacing;
flat out vec3 vFaceLight;
#endif
flat out vec4 vColor;
flat out float vGlow;
#if PATTERN != 0
out vec3 vMetres;
flat out vec3 vLocalNormal;
flat out vec3 vSize;
#endif
#if PATTERN == 1
// Along the wall in window bays (2.5 m), up it in floors (3 m), and metres up.
out vec3 vBays;
#endif
#if !SMOOTH
void faceLight(vec3 n) {
    vFacing = dot(n, -uLightDir);
    float sky = 0.8 + 0.2 * n.y;
    float fill = max(dot(n, vec3(uLightDir.x, 0.0, uLightDir.z)), 0.0) * 0.25;
    vFaceLight = uAmbient * sky + uLightColor * fill;
}
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
#if SMOOTH
    vNormal = iNormalMat * aNormal;
#else
    // Flat faces of boxes and planes: any scale keeps their normal's direction.
    vNormal = normalize(mat3(iModel) * aNormal);
    faceLight(vNormal);
#endif
    vColor = iColor;
    vGlow = iSizeGlow.w;
#if PATTERN != 0
    vSize = iSizeGlow.xyz;
    vMetres = aPos * iSizeGlow.xyz;
    vLocalNormal = aNormal;
#endif
#if PATTERN == 1
    float along = (abs(aNormal.x) > 0.5 ? vMetres.z : vMetres.x) + 100.0;
    float up = vMetres.y + vSize.y * 0.5;
    vBays = vec3(along / 2.5, up / 3.0, up);
#endif
    gl_Position = uViewProj * w;
#if SHADOWS
    // The sun's view is orthographic: its coordinates interpolate exactly.
    vShadow = (uLightVP * w).xyz * 0.5 + 0.5;
#endif
#if SUN_SIDE != 0
    // Flat faces drawn in two runs, those facing the sun and those turned
    // from it; the other run's faces fall outside the view and are dropped.
#if SUN_SIDE == 1
    if (vFacing <= 0.0) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
#else
    if (vFacing > 0.0) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
#endif
#endif
}
)";

// Its inputs must match the vertex outputs under the same macros. Wall example: 4 m up gives 4 / 3
// = 1.33, so floor 1 and remainder 0.33, inside the window band of 0.3 to 0.82. Grid example: x =
// 4.05 m is 0.05 m from the nearest multiple of 4, under 0.06, so it is darkened. A lamp at half
// its range gives 0.5 squared, a quarter of its light. Glow blends back to the unlit colour, and
// fog comes last so it covers glowing windows too.
const char* kShapeFragment = R"(
in vec3 vWorld;
#if SMOOTH
in vec3 vNormal;
#else
flat in vec3 vNormal;
flat in float vFacing;
flat in vec3 vFaceLight;
#endif
flat in vec4 vColor;
flat in float vGlow;
#if PATTERN != 0
in vec3 vMetres;
flat in vec3 vLocalNormal;
flat in vec3 vSize;
#endif
#if PATTERN == 1
in vec3 vBays;
#endif
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
#if SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
#if LAMPS
// Lamps near the camera: position and range, colour times intensity.
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
#endif
out vec4 fragColor;

#if PATTERN == 1
// Without sin(), which costs the software rasteriser dearly.
float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
#endif

#if SHADOWS
float shadowFactor(vec3 n) {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // The depth range is 400 m: 0.0002 is 8 cm, more on faces turned from the sun.
    float bias = 0.0002 + 0.0006 * (1.0 - abs(dot(n, -uLightDir)));
    // One lookup: the map's linear filter already blends the four texels around it.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    // Shadows thin out towards the map's edge instead of ending on a line.
    float edge = max(abs(p.x - 0.5), abs(p.y - 0.5));
    return mix(lit, 1.0, smoothstep(0.42, 0.5, edge));
}
#endif

void main() {
#if SMOOTH
    vec3 n = normalize(vNormal);
#else
    vec3 n = vNormal;
#endif
    vec3 base = vColor.rgb;
    float glow = vGlow;
#if PATTERN == 1
    if (abs(vLocalNormal.y) < 0.5) {
        // Windows: a bay every 2.5 m along the wall, a floor every 3 m.
        vec2 cell = floor(vBays.xy);
        vec2 f = vBays.xy - cell;
        if (f.x > 0.22 && f.x < 0.78 && f.y > 0.3 && f.y < 0.82 && vBays.z < vSize.y - 0.8) {
            float lit = hash(vec3(cell, sign(vLocalNormal.x) + 3.0 * sign(vLocalNormal.z)));
            if (lit > 0.55) { base = vec3(1.0, 0.86, 0.52); glow = 0.85; }
            else base = vec3(0.16, 0.21, 0.3);
        }
    }
#elif PATTERN == 2
    vec2 g = abs(fract(vMetres.xz / 4.0 + 0.5) - 0.5) * 4.0;
    if (min(g.x, g.y) < 0.06) base *= 0.8;
#elif PATTERN == 3
    if (vLocalNormal.y > 0.5) {
        float halfWidth = vSize.x * 0.5;
        float dash = fract(vMetres.z / 6.0);
        if (abs(vMetres.x) < 0.08 && dash < 0.5) base = vec3(0.95, 0.85, 0.3);
        else if (abs(abs(vMetres.x) - (halfWidth - 0.35)) < 0.08) base = vec3(0.9);
    }
#endif
#if SMOOTH
    float facing = dot(n, -uLightDir);
    // Sky from above, a little bounce from below, and a soft fill opposite
    // the sun so faces in shade keep their shape.
    float sky = 0.8 + 0.2 * n.y;
    float fill = max(dot(n, vec3(uLightDir.x, 0.0, uLightDir.z)), 0.0) * 0.25;
    vec3 faceLight = uAmbient * sky + uLightColor * fill;
#else
    float facing = vFacing;
    vec3 faceLight = vFaceLight;
#endif
#if SHADOWS
    float diffuse = facing > 0.0 ? facing * shadowFactor(n) : 0.0;
#else
    float diffuse = max(facing, 0.0);
#endif
    vec3 light = faceLight + uLightColor * diffuse;
#if LAMPS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLamp = uPointPosRange[i].xyz - vWorld;
        float d = length(toLamp);
        float reach = clamp(1.0 - d / uPointPosRange[i].w, 0.0, 1.0);
        light += uPointColor[i] * (reach * reach * max(dot(n, toLamp / max(d, 0.001)), 0.0));
    }
#endif
    vec3 col = mix(base * light, base, clamp(glow, 0.0, 1.0));
    float d = length(vWorld - uEye);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(col, uFogColor, fog), vColor.a);
}
)";

// Takes position and placement at the same locations as the shape program, so one vertex layout
// can feed both.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * iModel * vec4(aPos, 1.0); }
)";

// Depth is written without any fragment output, so the body stays empty.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// GLSL wants #version ahead of all other code, so this text must lead the source. Each macro is
// defined even when it is 0, as the sources test values with #if.
std::string header(const ShapeShaders::Variant& v) {
    return "#version 330 core\n#define PATTERN " + std::to_string(v.pattern) + "\n#define SMOOTH " +
           std::to_string(v.smooth ? 1 : 0) + "\n#define SHADOWS " +
           std::to_string(v.shadows ? 1 : 0) + "\n#define LAMPS " +
           std::to_string(v.lamps ? 1 : 0) + "\n#define SUN_SIDE " + std::to_string(v.sunSide) +
           "\n";
}

}  // namespace

// Stops at the first failure and leaves the reason in error_; an empty error_ means that both
// programs built.
ShapeShaders::ShapeShaders() {
    shadow_ = std::make_unique<GlProgram>(kShadowVertex, kShadowFragment);
    if (!shadow_->id()) {
        error_ = shadow_->error();
        return;
    }
    shadowLightVP_ = shadow_->uniform("uLightVP");
    // The plainest material must build, or nothing can be drawn.
    const Program& plain = build({});
    // Other variants compile on first use, and their failure shows only as false from use().
    if (!plain.gl->id()) error_ = plain.gl->error();
}

// A failed build is kept as well, with id 0, so a broken variant is not compiled again on every
// call. The slot comes from program(): pattern 1 with shadows and sunSide 2 gives 1 + 8 + 64 = 73,
// within the 96 slots as long as pattern stays in 0 to 3 and sunSide in 0 to 2.
ShapeShaders::Program& ShapeShaders::build(const Variant& v) {
    Program& p = programs_[v.program()];
    if (p.gl) return p;
    p.gl = std::make_unique<GlProgram>(header(v) + kShapeVertex, header(v) + kShapeFragment);
    const GlProgram& g = *p.gl;
    p.viewProj = g.uniform("uViewProj");
    p.lightVP = g.uniform("uLightVP");
    p.lightDir = g.uniform("uLightDir");
    p.lightColor = g.uniform("uLightColor");
    p.ambient = g.uniform("uAmbient");
    p.fogColor = g.uniform("uFogColor");
    p.fog = g.uniform("uFog");
    p.eye = g.uniform("uEye");
    p.shadowMap = g.uniform("uShadowMap");
    p.pointCount = g.uniform("uPointCount");
    // An array is looked up by its first element, from which glUniform4fv and glUniform3fv fill
    // the rest.
    p.pointPosRange = g.uniform("uPointPosRange[0]");
    p.pointColor = g.uniform("uPointColor[0]");
    return p;
}

ShapeShaders::~ShapeShaders() = default;

// The lighting must be final before the first call of a frame: later changes do not reach a
// program already set for it. Frame numbers must start above 0, because a fresh Program holds 0
// and would pass as already set.
bool ShapeShaders::use(const Variant& v, const FrameLighting& f, unsigned frame) {
    Program& p = build(v);
    if (!p.gl->id()) return false;
    glUseProgram(p.gl->id());
    // Uniforms stay with their program: once a frame is enough.
    if (p.frame == frame) return true;
    p.frame = frame;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(f.lightDir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(f.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(f.ambient));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(f.fogColor));
    glUniform2fv(p.fog, 1, glm::value_ptr(f.fog));
    glUniform3fv(p.eye, 1, glm::value_ptr(f.eye));
    if (v.shadows) {
        glUniformMatrix4fv(p.lightVP, 1, GL_FALSE, glm::value_ptr(f.lightVP));
        // The sampler reads texture unit 0, so the frame's shadow map must be bound there when
        // shapes are drawn.
        glUniform1i(p.shadowMap, 0);
    }
    if (v.lamps) {
        // The shader loops up to this count over arrays of 8, so lampCount must not exceed
        // kMaxLamps. The full arrays are sent, but entries past the count are not read.
        glUniform1i(p.pointCount, f.lampCount);
        glUniform4fv(p.pointPosRange, FrameLighting::kMaxLamps, glm::value_ptr(f.lampPosRange[0]));
        glUniform3fv(p.pointColor, FrameLighting::kMaxLamps, glm::value_ptr(f.lampColor[0]));
    }
    return true;
}

// The matrix is set on every call, because the still map and the frame map are drawn with
// different ones.
void ShapeShaders::useShadow(const glm::mat4& lightVP) {
    glUseProgram(shadow_->id());
    glUniformMatrix4fv(shadowLightVP_, 1, GL_FALSE, glm::value_ptr(lightVP));
}

}  // namespace ct

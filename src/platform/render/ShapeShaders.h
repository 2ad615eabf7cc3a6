#pragma once
#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"

namespace ct {

// What every shape program of one frame reads: camera, sun, fog, lamps.
struct FrameLighting {
    static constexpr int kMaxLamps = 8;
    glm::mat4 viewProj{1.0f}, lightVP{1.0f};
    glm::vec3 eye{0.0f}, lightDir{0, -1, 0}, lightColor{1.0f}, ambient{0.4f}, fogColor{0.5f};
    glm::vec2 fog{100.0f, 400.0f};  // start and end in metres
    int lampCount = 0;
    std::array<glm::vec4, kMaxLamps> lampPosRange{};
    std::array<glm::vec3, kMaxLamps> lampColor{};
};

// The programs that draw shapes. Each material gets its own program, built
// from one source with only the code it needs (its surface pattern, blended
// or flat normals, shadow look-up, lamps), because the software rasteriser
// runs both sides of every branch for every pixel.
class ShapeShaders {
public:
    struct Variant {
        int pattern = 0;  // MeshShape::Pattern
        bool smooth = false;
        bool shadows = false;
        bool lamps = false;
        // Flat faces only: 0 all, 1 those facing the sun, 2 those turned from it.
        int sunSide = 0;
        // The material, which the renderer batches by; the program adds the side.
        int index() const { return pattern | (smooth << 2) | (shadows << 3) | (lamps << 4); }
        int program() const { return index() | (sunSide << 5); }
    };
    static constexpr int kVariants = 32;
    static constexpr int kPrograms = kVariants * 3;

    // The depth-only program of the shadow pass. Empty error() when it built.
    ShapeShaders();
    ~ShapeShaders();
    const std::string& error() const { return error_; }

    // Binds the variant's program (built on first use) and, once per frame,
    // gives it the frame's lighting. False when it does not build.
    bool use(const Variant& v, const FrameLighting& light, unsigned frame);
    void useShadow(const glm::mat4& lightVP);

private:
    struct Program {
        std::unique_ptr<GlProgram> gl;
        unsigned frame = 0;  // the last frame its uniforms were set for
        GLint viewProj = -1, lightVP = -1, lightDir = -1, lightColor = -1, ambient = -1,
              fogColor = -1, fog = -1, eye = -1, shadowMap = -1, pointCount = -1,
              pointPosRange = -1, pointColor = -1;
    };
    Program& build(const Variant& v);

    std::array<Program, kPrograms> programs_;
    std::unique_ptr<GlProgram> shadow_;
    GLint shadowLightVP_ = -1;
    std::string error_;
};

}  // namespace ct

#pragma once
#include <glm/glm.hpp>

#include "platform/render/Gl.h"

namespace ct {

// The sun's depth map over a square of ground ahead of the camera. Needs a
// current GL context for its whole life.
class ShadowMap {
public:
    static constexpr int kSize = 768;
    static constexpr float kRadius = 45.0f;    // half the square's side, metres: 12 cm a texel
    static constexpr float kDepthStep = 1.0f;  // metres; the depth range is 400 m

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    bool ok() const { return ok_; }

    // Places the square for this frame's camera and sun.
    void fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& lightDir);
    const glm::mat4& lightVP() const { return lightVP_; }
    // Whether a sphere lies over the square (casts into it or receives from it).
    bool covers(const glm::vec3& centre, float radius) const;

    // Renders into the map until end(); the viewport is the map's.
    void begin();
    void end(int width, int height);
    GLuint texture() const { return tex_; }

private:
    GLuint fbo_ = 0, tex_ = 0;
    bool ok_ = false;
    glm::mat4 lightView_{1.0f}, lightVP_{1.0f};
};

}  // namespace ct

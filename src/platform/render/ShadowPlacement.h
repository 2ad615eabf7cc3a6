#pragma once
#include <glm/glm.hpp>

namespace ct {

// Where the sun's two depth maps lie. The still map is a wide square that
// holds what stands still and is drawn only when it has to move or the sun
// turns; the frame map, a square ahead of the camera, lies inside it on the
// same texel grid and depths, so the still map's texels copy straight into
// it before the moving casters are drawn on top. Both grids are fixed to the
// world, so shadows do not crawl as the camera moves.
class ShadowPlacement {
public:
    static constexpr int kSize = 768;
    static constexpr float kRadius = 45.0f;  // half the frame map's side, metres: 12 cm a texel
    static constexpr int kStillSize = 1536;
    static constexpr float kStillRadius = kRadius * kStillSize / kSize;
    static constexpr float kTexel = 2.0f * kRadius / kSize;
    static constexpr float kDepthStep = 1.0f;  // metres; the depth range is 400 m

    // Places the frame map for this camera and sun; true when the still map
    // moved with it (or the sun turned), so it must be drawn again.
    bool fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& lightDir);
    // Drops the still map's place: the next fit() places it afresh.
    void forget() { placed_ = false; }

    const glm::mat4& lightVP() const { return lightVP_; }
    const glm::mat4& stillVP() const { return stillVP_; }
    // The frame map's first texel in the still map.
    glm::ivec2 offset() const { return offset_ + (kStillSize - kSize) / 2; }

    // Whether a sphere lies over the frame map / the still map.
    bool covers(const glm::vec3& centre, float radius) const;
    bool stillCovers(const glm::vec3& centre, float radius) const;

private:
    void anchor(const glm::vec3& centre, const glm::vec3& lightDir);

    bool placed_ = false;
    glm::vec3 lightDir_{0.0f};
    glm::mat4 stillView_{1.0f}, stillVP_{1.0f}, view_{1.0f}, lightVP_{1.0f};
    glm::ivec2 offset_{0};  // the frame map's centre from the still map's, in texels
};

}  // namespace ct

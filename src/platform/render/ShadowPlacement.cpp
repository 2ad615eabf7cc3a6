/*
 * Works out the sun's view matrices for both depth maps. fit() runs first: it anchors the still
 * map when needed, then places the frame map as a whole number of texels away from the still map's
 * middle. The matrices, offset() and the two cover tests all read what the last fit() left behind.
 */
#include "platform/render/ShadowPlacement.h"

#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

namespace ct {

namespace {

constexpr float kBack = 200.0f;  // the sun's eye stands this far back from the centre
// How far the frame map may stray from the middle and still lie inside: (1536 - 768) / 2 = 384
// texels, or 45 m.
constexpr int kRoom = (ShadowPlacement::kStillSize - ShadowPlacement::kSize) / 2;

glm::mat4 ortho(float radius) {
    return glm::ortho(-radius, radius, -radius, radius, 1.0f, 2.0f * kBack);
}

}  // namespace

void ShadowPlacement::anchor(const glm::vec3& centre, const glm::vec3& lightDir) {
    placed_ = true;
    lightDir_ = lightDir;
    // lookAt() breaks down when up runs along the light, so a steep sun takes Z instead.
    const glm::vec3 up = std::abs(lightDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The sun's turn about the world's origin, then the centre moved to the
    // middle of the square in whole texels across and whole steps deep.
    const glm::mat4 turn = glm::lookAt(glm::vec3(0.0f), lightDir, up);
    const glm::vec3 q = glm::vec3(turn * glm::vec4(centre, 1.0f));
    const glm::vec3 snapped(std::floor(q.x / kTexel) * kTexel, std::floor(q.y / kTexel) * kTexel,
                            std::floor(q.z / kDepthStep) * kDepthStep);
    stillView_ =
        glm::translate(glm::mat4(1.0f), glm::vec3(-snapped.x, -snapped.y, -snapped.z - kBack)) *
        turn;
    stillVP_ = ortho(kStillRadius) * stillView_;
}

bool ShadowPlacement::fit(const glm::vec3& eye, const glm::vec3& forward,
                          const glm::vec3& lightDir) {
    // 22.5 m ahead of the eye, so most of the square lies in view.
    const glm::vec3 centre = eye + forward * (kRadius * 0.5f);
    bool moved = false;
    if (!placed_ || lightDir != lightDir_) {
        anchor(centre, lightDir);
        moved = true;
    }
    const auto texelsOff = [&] {
        const glm::vec4 o = stillView_ * glm::vec4(centre, 1.0f);
        return glm::ivec2(static_cast<int>(std::floor(o.x / kTexel)),
                          static_cast<int>(std::floor(o.y / kTexel)));
    };
    offset_ = texelsOff();
    // An offset of 400 texels is over the 384 allowed: the still map is anchored anew around this
    // centre and the offset drops to about 0.
    if (std::abs(offset_.x) > kRoom || std::abs(offset_.y) > kRoom) {
        anchor(centre, lightDir);
        offset_ = texelsOff();
        moved = true;
    }
    view_ =
        glm::translate(glm::mat4(1.0f), -glm::vec3(glm::vec2(offset_) * kTexel, 0.0f)) * stillView_;
    lightVP_ = ortho(kRadius) * view_;
    return moved;
}

// Only the sideways distance counts: depth along the sun's rays is not tested.
bool ShadowPlacement::covers(const glm::vec3& c, float radius) const {
    const glm::vec3 l = glm::vec3(view_ * glm::vec4(c, 1.0f));
    return std::abs(l.x) < kRadius + radius && std::abs(l.y) < kRadius + radius;
}

bool ShadowPlacement::stillCovers(const glm::vec3& c, float radius) const {
    const glm::vec3 l = glm::vec3(stillView_ * glm::vec4(c, 1.0f));
    return std::abs(l.x) < kStillRadius + radius && std::abs(l.y) < kStillRadius + radius;
}

}  // namespace ct

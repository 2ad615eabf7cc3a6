#include "platform/render/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ct {

ShadowMap::ShadowMap() {
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &tex_);
}

void ShadowMap::fit(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& lightDir) {
    glm::vec3 centre = eye + forward * (kRadius * 0.5f);
    // Sliding the square along the sun's rays changes no texel, only depths:
    // in whole steps, a camera that barely moved keeps the same map.
    const float along = glm::dot(centre, lightDir);
    centre += lightDir * (std::floor(along / kDepthStep) * kDepthStep - along);
    const glm::vec3 up = std::abs(lightDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    lightView_ = glm::lookAt(centre - lightDir * 200.0f, centre, up);
    // Snap to whole texels so shadows do not crawl as the camera moves.
    const float texel = 2.0f * kRadius / kSize;
    const glm::vec4 o = lightView_ * glm::vec4(centre, 1.0f);
    const glm::vec2 snap(std::floor(o.x / texel) * texel - o.x,
                         std::floor(o.y / texel) * texel - o.y);
    lightView_ = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * lightView_;
    lightVP_ = glm::ortho(-kRadius, kRadius, -kRadius, kRadius, 1.0f, 400.0f) * lightView_;
}

bool ShadowMap::covers(const glm::vec3& c, float radius) const {
    const glm::vec3 l = glm::vec3(lightView_ * glm::vec4(c, 1.0f));
    return std::abs(l.x) < kRadius + radius && std::abs(l.y) < kRadius + radius;
}

void ShadowMap::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::end(int width, int height) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace ct

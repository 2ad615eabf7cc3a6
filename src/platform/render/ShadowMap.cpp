/*
 * Keeps two depth-only framebuffers and copies a square of the larger into the smaller. The still
 * casters are drawn between beginStill() and end(), the moving ones between beginFrame() and
 * end(). The still map keeps its contents from frame to frame, so it must have been drawn once
 * before the first beginFrame().
 */
#include "platform/render/ShadowMap.h"

#include <initializer_list>

#include "platform/render/ShadowPlacement.h"

namespace ct {

bool ShadowMap::make(Target& t, int size) {
    t.size = size;
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    // Float depths: the look-up compares them as they are, with no unpacking
    // of 24-bit integers for each of the four texels it reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.tex, 0);
    // There is no colour attachment: in GL 3.3 the framebuffer would be incomplete with these
    // buffers left on.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

ShadowMap::ShadowMap() {
    // If the still map fails, the frame map is not made and its names stay 0, which the deletes
    // ignore.
    ok_ = make(still_, ShadowPlacement::kStillSize) && make(frame_, ShadowPlacement::kSize);
}

ShadowMap::~ShadowMap() {
    for (const Target* t : {&still_, &frame_}) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteTextures(1, &t->tex);
    }
}

void ShadowMap::bind(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.size, t.size);
    // Surfaces cast from both sides. end() does not turn culling back on.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::beginStill() {
    bind(still_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::beginFrame(int x, int y) {
    // Same format and size on both sides: the driver copies the texels as
    // they are.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    // The square must lie inside the still map, so x and y run from 0 to 768. It overwrites the
    // whole frame map, which therefore needs no clear.
    glBlitFramebuffer(x, y, x + frame_.size, y + frame_.size, 0, 0, frame_.size, frame_.size,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    bind(frame_);
}

void ShadowMap::end(int width, int height) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace ct

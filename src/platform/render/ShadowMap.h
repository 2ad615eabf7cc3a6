#pragma once
#include "platform/render/Gl.h"

namespace ct {

// The sun's depth maps (see ShadowPlacement): the still map and the frame
// map the shapes read. Needs a current GL context for its whole life.
class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    bool ok() const { return ok_; }

    // Renders into the cleared still map until end().
    void beginStill();
    // Copies the still map's square at texel (x, y) into the frame map, then
    // renders into the frame map until end().
    void beginFrame(int x, int y);
    // Back to the screen's w x h viewport.
    void end(int width, int height);
    GLuint texture() const { return frame_.tex; }

private:
    struct Target {
        GLuint fbo = 0, tex = 0;
        int size = 0;
    };
    static bool make(Target& t, int size);
    static void bind(const Target& t);

    Target still_, frame_;
    bool ok_ = false;
};

}  // namespace ct

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace ct {

class Engine;
class Camera;

// Draws the scene's shapes through the active camera: one sun with ambient
// light, shadows from it and fog toward the distance; then particles and
// lines. Needs a current GL 3.3 context for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False (with the reason in error()) when the shaders do not build.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Clears to the camera's background and draws the scene into a w x h
    // viewport; with no camera the screen is only cleared.
    void draw(Engine& engine, int width, int height);

    struct Stats {
        int shapes = 0;            // shapes in the scene
        int drawn = 0;             // parts that passed the view test
        int drawCalls = 0;         // including the shadow pass
        int shadowDraws = 0;       // 1 when the frame's shadow map was drawn again
        int stillShadowDraws = 0;  // 1 when the still shadow map was drawn again
        int stillCasters = 0;      // parts held in the still map
        int movingCasters = 0;     // parts drawn into the frame map on top of it
        int particles = 0;
        int lines = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    std::string error_;
    Stats stats_;
};

}  // namespace ct

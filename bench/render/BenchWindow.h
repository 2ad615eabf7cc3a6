#pragma once
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "support/CityAssets.h"

namespace ct::bench {

// A window (1280 x 720 unless told) with a GL 3.3 context for the benchmark's
// life; on a machine without a GPU that is Mesa's software rasteriser (run it
// under Xvfb).
class BenchWindow {
public:
    explicit BenchWindow(benchmark::State& state, int width = kWidth, int height = kHeight)
        : width_(width), height_(height) {
        if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no display: run under Xvfb");
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        win_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
        gl_ = win_ ? SDL_GL_CreateContext(win_) : nullptr;
        if (!gl_) {
            state.SkipWithError("no OpenGL 3.3 context");
            return;
        }
        SDL_GL_SetSwapInterval(0);
    }
    ~BenchWindow() {
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (win_) SDL_DestroyWindow(win_);
        SDL_Quit();
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
    bool ok() const { return gl_ != nullptr; }
    SDL_Window* window() const { return win_; }
    int width() const { return width_; }
    int height() const { return height_; }

    static constexpr int kWidth = 1280, kHeight = 720;

private:
    int width_, height_;
    SDL_Window* win_ = nullptr;
    SDL_GLContext gl_ = nullptr;
};

// The engine the drawing benchmarks run: quiet, seeded, on the shipped assets.
inline EngineConfig renderConfig() {
    EngineConfig cfg = cityConfig();
    cfg.seed = 7;
    return cfg;
}

}  // namespace ct::bench

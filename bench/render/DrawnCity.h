#pragma once
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "support/CityRun.h"

namespace ct::bench {

// The GamePlay city at a level, run 120 frames with its level held open, and
// a renderer for it. Empty, with the benchmark skipped, when either fails.
// The renderer is declared last so it goes before the engine it draws.
struct DrawnCity {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    explicit operator bool() const { return engine && renderer; }
};

inline DrawnCity drawnCity(benchmark::State& state, int level) {
    DrawnCity city;
    city.engine = cityAtLevel(state, level);
    if (!city.engine) return {};
    city.renderer = std::make_unique<Renderer>();
    if (!city.renderer->ok()) {
        state.SkipWithError(city.renderer->error().c_str());
        return {};
    }
    keepLevelRunning(*city.engine);
    city.engine->runFrames(120);
    return city;
}

}  // namespace ct::bench

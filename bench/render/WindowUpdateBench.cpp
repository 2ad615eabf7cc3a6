#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchWindow.h"
#include "DrawnCity.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"

namespace {

using namespace ct;

// The GamePlay update at level 2 (one frame of 1/60 s) as the window runs it,
// with the city drawn between updates (/1), against the same update with
// nothing drawn (/0). Only the update is timed: the drawing leaves the
// caches and the engine's state as the window's next update finds them.
void BM_GamePlayUpdate_Window(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    bench::BenchWindow window(state);
    if (!window.ok()) return;
    bench::DrawnCity city = bench::drawnCity(state, 2);
    if (!city) return;
    Engine& engine = *city.engine;
    Renderer& renderer = *city.renderer;
    using Clock = std::chrono::steady_clock;
    int shadowDraws = 0;
    for (auto _ : state) {
        if (drawn) {
            renderer.draw(engine, bench::BenchWindow::kWidth, bench::BenchWindow::kHeight);
            glFinish();
            shadowDraws += renderer.stats().shadowDraws;
        }
        const auto t0 = Clock::now();
        engine.frame(1.0 / 60.0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    if (engine.timeScale() == 0.0f) state.SkipWithError("the level ended during the run");
    state.counters["shadowDraws"] = shadowDraws;
}
BENCHMARK(BM_GamePlayUpdate_Window)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace

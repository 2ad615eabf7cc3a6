#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/CityRun.h"

namespace {

using namespace ct;

// Writes over 64 MB, twice the last-level cache, a line at a time: what the
// window's drawing does to the caches between two updates, without the noise
// of the software rasteriser's threads.
void sweepCaches(std::vector<uint64_t>& junk) {
    for (size_t i = 0; i < junk.size(); i += 8) junk[i] += i;
    benchmark::DoNotOptimize(junk.data());
}

// The GamePlay update at level 2 (one frame of 1/60 s) with warm caches (/0)
// and with the caches swept between updates (/1). Only the update is timed;
// /1 against /0 is how much of the update's memory lives far from the rest.
void BM_GamePlayUpdate_Cold(benchmark::State& state) {
    const bool swept = state.range(0) != 0;
    std::unique_ptr<Engine> city = bench::cityAtLevel(state, 2);
    if (!city) return;
    Engine& engine = *city;
    bench::keepLevelRunning(engine);
    engine.runFrames(120);
    std::vector<uint64_t> junk(swept ? (64u << 20) / sizeof(uint64_t) : 0, 1);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (swept) sweepCaches(junk);
        const auto t0 = Clock::now();
        engine.frame(1.0 / 60.0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    if (engine.timeScale() == 0.0f) state.SkipWithError("the level ended during the run");
}
BENCHMARK(BM_GamePlayUpdate_Cold)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace

#include <benchmark/benchmark.h>

#include "app/modules/Modules.h"
#include "platform/core/Engine.h"
#include "support/CityAssets.h"
#include "state/GameConstants.h"

using namespace ct;

namespace {

EngineConfig cityConfig() {
    EngineConfig c;
    c.echoLog = false;
    c.assetsDir = bench::cityAssets();
    return c;
}

// One frame of the city at level 2 once it has settled: traffic on its
// loops, walkers, physics steps and the HUD.
void BM_GamePlayFrame_City(benchmark::State& state) {
    registerAll();
    GameConstants::restoreProgramStart();
    GameConstants::activeLevel = 2;
    Engine e(cityConfig());
    if (!e.loadScene("GamePlay")) {
        state.SkipWithError("GamePlay does not load");
        return;
    }
    e.runFrames(120);
    for (auto _ : state) e.frame();
}
BENCHMARK(BM_GamePlayFrame_City)->Unit(benchmark::kMillisecond);

// Loading the scene with its baked navigation mesh, up to its first frame.
void BM_GamePlayLoad_City(benchmark::State& state) {
    registerAll();
    GameConstants::restoreProgramStart();
    GameConstants::activeLevel = 2;
    Engine e(cityConfig());
    for (auto _ : state) {
        if (!e.loadScene("GamePlay")) {
            state.SkipWithError("GamePlay does not load");
            return;
        }
        e.frame();
    }
}
BENCHMARK(BM_GamePlayLoad_City)->Unit(benchmark::kMillisecond);

}  // namespace

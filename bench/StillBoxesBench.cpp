// A scene file of many still boxes, loaded and shown: the first physics step puts
// every collider into Bullet's broadphase, and the cost must grow with the box
// count, not with its square. Boxes in a row are the worst case for the tree's
// insertion (each lands beside the last); the reported complexity should read
// about N (it read N^2, a minute for 40,000 boxes, before large batches were
// shuffled).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "PhysicsCity.h"
#include "app/modules/Modules.h"

using namespace ct;
using namespace ct::bench;

namespace {

Json boxesInARow(int n) {
    Json objects = Json::array();
    for (int i = 0; i < n; ++i)
        objects.push_back({{"name", "B" + std::to_string(i)},
                           {"position", {2.0 * i, 0.5, 0.0}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}});
    return {{"objects", objects}};
}

void BM_LoadAndFirstStep_StillBoxesInARow(benchmark::State& state) {
    registerAll();
    const int n = int(state.range(0));
    const Json scene = boxesInARow(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<Engine>(quietConfig());
        state.ResumeTiming();
        if (!e->loadSceneJson("Boxes", scene, "Boxes.json")) state.SkipWithError("load failed");
        e->runFrames(2);  // the first physics step falls in the second frame
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LoadAndFirstStep_StillBoxesInARow)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

/*
 * Times three costs of the engine core: a frame that updates 1,000 scripts, a delayed call that is
 * scheduled and run while 10,000 others wait, and a 5,000-object scene read from JSON. The
 * benchmarks share one script type, which setup() registers before the engine is made, since calls
 * and scene data refer to it by string.
 */
#include <benchmark/benchmark.h>

#include "app/modules/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"

using namespace ct;

namespace {

class Tick : public Component {
public:
    int n = 0;
    // The strings matter: invoke() names "bump", and the scene document sets "n" on each component
    // it creates.
    static void reflect(TypeBuilder<Tick>& t) {
        t.field("n", &Tick::n).method("bump", &Tick::bump);
    }
    void update() override { ++n; }
    void bump() { ++n; }
};

EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

void setup() {
    registerAll();
    types().add<Tick>("BenchTick");
}

void BM_Frame_1000Scripts(benchmark::State& state) {
    setup();
    Engine e(quiet());
    e.emptyScene();
    for (int i = 0; i < 1000; ++i) e.createObject("o" + std::to_string(i)).addComponent<Tick>();
    e.frame(0.0);
    for (auto _ : state) e.frame(1.0 / 60.0);
}
BENCHMARK(BM_Frame_1000Scripts)->Unit(benchmark::kMicrosecond);

void BM_DelayedCall(benchmark::State& state) {
    setup();
    Engine e(quiet());
    e.emptyScene();
    auto& t = e.createObject("t").addComponent<Tick>();
    // 10,000 calls wait far in the future while one is scheduled and run each round.
    for (int i = 0; i < 10000; ++i) e.invoke(t, "bump", 1e6f + static_cast<float>(i));
    e.frame(0.0);
    for (auto _ : state) {
        // A zero delay makes this call due at once. No frame runs in the loop, so time stands
        // still and the waiting calls, due from 1,000,000 s on, never run.
        e.invoke(t, "bump", 0.0f);
        e.scheduler().runDue(e, e.time());
    }
    benchmark::DoNotOptimize(t.n);
}
BENCHMARK(BM_DelayedCall)->Unit(benchmark::kNanosecond);

void BM_SceneLoad_5000(benchmark::State& state) {
    setup();
    Engine e(quiet());
    Json objects = Json::array();
    for (int i = 0; i < 5000; ++i)
        objects.push_back({{"name", "o" + std::to_string(i)},
                           {"position", {i, 0, i % 7}},
                           {"components", {{{"type", "BenchTick"}, {"n", i}}}}});
    Json doc = {{"objects", objects}};
    for (auto _ : state) {
        e.loadSceneJson("Big", doc, "Big.json");
        e.frame(0.0);
    }
}
BENCHMARK(BM_SceneLoad_5000)->Unit(benchmark::kMillisecond);

}  // namespace

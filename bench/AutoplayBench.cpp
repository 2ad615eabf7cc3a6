#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "app/autoplay/AutoplayRun.h"
#include "app/modules/Modules.h"
#include "platform/core/Engine.h"
#include "state/GameConstants.h"
#include "support/CityAssets.h"

using namespace ct;

namespace {

// The whole story as the bot plays it headless, levels 1 to 9 from a fresh
// run. "game_s" is the game time the nine levels took; "speedup" is game
// seconds per wall second, which should stay at 300 or more.
void BM_AutoplayStory(benchmark::State& state) {
    double game = 0;
    for (auto _ : state) {
        state.PauseTiming();
        registerAll();
        GameConstants::restoreProgramStart();
        auto e = std::make_unique<Engine>(bench::cityConfig());
        std::ostringstream transcript;
        state.ResumeTiming();
        const int code = AutoplayRun(*e, transcript).run({1, 9});
        game += e->time();
        // In memory only, the run reports its progress unsaved; every level must still end
        // complete.
        if (transcript.str().find("9 of 9 levels complete") == std::string::npos) {
            state.SkipWithError(
                ("the story was not finished (exit " + std::to_string(code) + ")").c_str());
            return;
        }
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["speedup"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayStory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

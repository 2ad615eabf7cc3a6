#pragma once
#include <benchmark/benchmark.h>

#include <memory>

#include "app/modules/Modules.h"
#include "mission/Timer.h"
#include "platform/core/Engine.h"
#include "state/GameConstants.h"
#include "support/CityAssets.h"

namespace ct::bench {

// Every type registered, a fresh run at `level` and the GamePlay scene on a
// quiet engine, past its first two frames; null, with the benchmark skipped,
// when the scene does not load.
inline std::unique_ptr<Engine> cityAtLevel(benchmark::State& state, int level) {
    registerAll();
    GameConstants::restoreProgramStart();
    GameConstants::activeLevel = level;
    auto e = std::make_unique<Engine>(cityConfig());
    if (!e->loadScene("GamePlay")) {
        state.SkipWithError("GamePlay does not load");
        return nullptr;
    }
    e->runFrames(2);
    return e;
}

// A fast frame runs the level's clock out within the run; the level failed,
// time stands still and the frames left measure a paused game. The clock is
// set far out.
inline void keepLevelRunning(Engine& e) {
    if (Timer* t = e.findObjectOfType<Timer>()) t->timeLeft = 1e9f;
}

}  // namespace ct::bench

#include <benchmark/benchmark.h>

#include <memory>

#include "app/modules/Modules.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Window.h"
#include "services/OrvoAdsManager.h"
#include "services/RewardedVideo.h"
#include "state/GameConstants.h"
#include "support/CityAssets.h"

namespace {

using namespace ct;

// Ends the window's loop once a frame of the main menu has been drawn.
struct StopOnMenu : System {
    void endFrame() override {
        if (engine().sceneName() == "MainMenu" && ++drawn >= 2) engine().app().markQuit();
    }
    int drawn = 0;
};

// A later launch in the window: the engine, the window and its GL context
// made, the intro handing over, and the main menu drawn (goal, with the
// process start: 1 s).
void BM_WindowLaterLaunchToMainMenu(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    registerAll();
    EngineConfig cfg;
    cfg.echoLog = false;
    cfg.headless = false;
    cfg.assetsDir = bench::cityAssets();
    for (auto _ : state) {
        GameConstants::restoreProgramStart();
        OrvoAdsManager::restoreProgramStart();
        RewardedVideo::restoreProgramStart();
        Engine e(cfg);
        e.prefs().setInt(GameConstants::entryCheck, 1);
        e.prefs().setInt(GameConstants::privacy, 1);
        if (!e.loadScene("Intro")) {
            state.SkipWithError("the intro does not load");
            return;
        }
        e.addSystem(std::make_unique<StopOnMenu>());
        Console console(e);
        WindowOptions opts;
        if (runWindowed(e, console, opts) != 0) {
            state.SkipWithError("the window did not run");
            return;
        }
    }
}
BENCHMARK(BM_WindowLaterLaunchToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

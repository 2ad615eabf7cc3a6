#include <benchmark/benchmark.h>

#include "app/modules/Modules.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "services/OrvoAdsManager.h"
#include "services/RewardedVideo.h"
#include "state/GameConstants.h"
#include "support/CityAssets.h"

using namespace ct;

namespace {

const char* const kScenes[] = {"Intro", "MainMenu", "CharacterSelection", "VehicleSelection",
                               "LevelSelection"};

// A front-end scene from its file to its first frame on screen (goal: 20 ms).
void BM_FrontEndSceneLoad(benchmark::State& state) {
    registerAll();
    GameConstants::restoreProgramStart();
    Engine e(bench::cityConfig());
    const char* name = kScenes[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) {
        if (!e.loadScene(name)) {
            state.SkipWithError("the scene does not load");
            return;
        }
        e.frame();
        e.frame();
    }
}
BENCHMARK(BM_FrontEndSceneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A later launch, headless: the engine made, the intro loaded, and the frames
// run until the main menu is on screen (goal, with the process start: 0.5 s).
void BM_LaterLaunchToMainMenu(benchmark::State& state) {
    registerAll();
    for (auto _ : state) {
        GameConstants::restoreProgramStart();
        OrvoAdsManager::restoreProgramStart();
        RewardedVideo::restoreProgramStart();
        Engine e(bench::cityConfig());
        e.prefs().setInt(GameConstants::entryCheck, 1);
        if (!e.loadScene("Intro")) {
            state.SkipWithError("the intro does not load");
            return;
        }
        for (int i = 0; i < 10 && e.sceneName() != "MainMenu"; ++i) e.frame();
        e.frame();  // the menu's first frame
        if (e.sceneName() != "MainMenu") {
            state.SkipWithError("the main menu never came");
            return;
        }
    }
}
BENCHMARK(BM_LaterLaunchToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "BenchWindow.h"
#include "DrawnCity.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace ct;

// The level opens on the tutorial for a first-time player and on its
// objective; while either is up the hero stands still. The tutorial goes as
// for a player who has seen it, the boxes are read through; true when the
// player has the hero.
bool readThrough(Engine& engine) {
    auto* gpm = engine.findObjectOfType<GamePlayManager>();
    if (!gpm) return false;
    if (gpm->tutorial) gpm->tutorial->setActive(false);
    for (int tries = 0; tries < 12 && !gpm->playerHasControl(); ++tries) {
        for (const char* path : {"/HUD/ObjBox/ObjOkBtn", "/HUD/DialogBox"}) {
            GameObject* o = engine.find(path);
            Button* b = o ? o->getComponent<Button>() : nullptr;
            if (b && o->activeInHierarchy()) UiSystem::get().press(*b);
        }
        engine.runFrames(20);
    }
    return gpm->playerHasControl();
}

// The frame the player sees: the GamePlay city at level 2 advanced by one
// game frame (1/60 s) between draws, so traffic and walkers move and the
// hero walks a wavy line down the street; the argument is the window's width
// (16:9). Only the draw is timed, to the end of the GPU's work.
void BM_RenderFrame_CityMoving(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 9 / 16;
    bench::BenchWindow window(state, width, height);
    if (!window.ok()) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window.window(), &w, &h);
    if (w != width || h != height) {
        state.SkipWithError("the window did not get the size asked for (a small screen?)");
        return;
    }
    bench::DrawnCity city = bench::drawnCity(state, 2);
    if (!city) return;
    Engine& engine = *city.engine;
    Renderer& renderer = *city.renderer;
    GameObject* hero = engine.findWithTag("Player");
    if (!hero) {
        state.SkipWithError("no hero in the city");
        return;
    }
    if (!readThrough(engine)) {
        state.SkipWithError("the hero is held by a box on the screen");
        return;
    }
    const glm::vec3 start = hero->transform().position();
    Input& input = Input::get();
    using Clock = std::chrono::steady_clock;
    double shadowDraws = 0, stillDraws = 0, heroWalked = 0;
    int frame = 0;
    for (auto _ : state) {
        // Forward, turning a little one way then the other.
        input.holdAxis("Vertical", 1.0f);
        input.holdAxis("Horizontal", 0.4f * std::sin(static_cast<float>(frame++) * 0.02f));
        const glm::vec3 before = hero->transform().position();
        engine.frame(1.0 / 60.0);
        heroWalked += glm::length(hero->transform().position() - before);
        const auto t0 = Clock::now();
        renderer.draw(engine, w, h);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        shadowDraws += renderer.stats().shadowDraws;
        stillDraws += renderer.stats().stillShadowDraws;
    }
    input.releaseAxis("Vertical");
    input.releaseAxis("Horizontal");
    if (engine.timeScale() == 0.0f) state.SkipWithError("the level ended during the run");
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["shadowDraws"] = benchmark::Counter(shadowDraws, perFrame);
    state.counters["stillShadowDraws"] = benchmark::Counter(stillDraws, perFrame);
    state.counters["stillCasters"] = renderer.stats().stillCasters;
    state.counters["movingCasters"] = renderer.stats().movingCasters;
    state.counters["heroMetres"] = benchmark::Counter(heroWalked, perFrame);
    state.counters["heroFromStart"] = glm::length(hero->transform().position() - start);
    state.counters["parts"] = renderer.stats().drawn;
    state.counters["calls"] = renderer.stats().drawCalls;
}
BENCHMARK(BM_RenderFrame_CityMoving)
    ->Arg(1280)
    ->Arg(1920)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

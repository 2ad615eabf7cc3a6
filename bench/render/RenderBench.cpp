/*
 * Times how long one frame of a city takes to draw, first with the shipped GamePlay scene and then
 * with a city put together in code. Each benchmark opens its window first, because the renderer
 * needs a current GL context, then registers the types and models and fills an engine. Both hand
 * that engine to one shared drawing loop, which does not advance it, so the iterations draw the
 * same moment again and again. Locals go in reverse order: renderer, engine, then the window with
 * its context.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchWindow.h"
#include "app/modules/Modules.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/core/MeshShape.h"
#include "platform/core/ShapeModels.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "state/GameConstants.h"
#include "support/CityAssets.h"

namespace {

using ct::MeshShape;

MeshShape& shapeOn(ct::GameObject& o) { return o.addComponent<MeshShape>(); }

// A model the engine or the game has registered (registerAll); a missing one
// would quietly draw boxes and measure another city.
const ct::ShapeModel* model(const char* name) {
    // A failed lookup ends the whole benchmark program, so registerAll must have run before
    // buildCity asks for a name.
    const ct::ShapeModel* m = ct::shapeModels().find(name);
    if (!m) {
        std::fprintf(stderr, "no model '%s' registered\n", name);
        std::abort();
    }
    return m;
}

// A city of 10 x 10 blocks: four buildings a block, streets both ways, 120
// cars and 200 people, the camera at street level.
void buildCity(ct::Engine& e) {
    e.emptyScene("City");
    auto& cam = e.createObject("Camera");
    cam.transform().setPosition({5, 4, -10});
    cam.transform().setEulerAngles({12, 10, 0});
    cam.addComponent<ct::Camera>().farClip = 600;
    auto& sun = e.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    auto& light = sun.addComponent<ct::Light>();
    // Fog is complete at 350, nearer than both the far plane at 600 and the ground's edge, which
    // is at least 390 from this camera.
    light.fogStart = 60;
    light.fogEnd = 350;
    auto& ground = shapeOn(e.createObject("Ground"));
    ground.primitive = MeshShape::Primitive::Plane;
    ground.size = {800, 1, 800};
    ground.pattern = MeshShape::Pattern::Grid;
    const float block = 40;
    // Eleven streets each way, at -200 to 200 in steps of 40. Those of axis 0 run along z; those
    // of axis 1 are turned 90 degrees to run along x. The two sets lie at slightly different
    // heights, since crossing planes at one height would flicker where they overlap.
    for (int g = -5; g <= 5; ++g) {
        for (int axis = 0; axis < 2; ++axis) {
            auto& road = e.createObject("Road");
            road.transform().setPosition(axis ? glm::vec3(0, 0.015f, float(g) * block)
                                              : glm::vec3(float(g) * block, 0.02f, 0));
            road.transform().setEulerAngles({0, axis ? 90.0f : 0.0f, 0});
            auto& m = shapeOn(road);
            m.primitive = MeshShape::Primitive::Plane;
            m.pattern = MeshShape::Pattern::Road;
            m.size = {10, 1, 440};
            m.color = {0.22f, 0.22f, 0.24f, 1};
        }
    }
    // One seeded generator feeds all the picks below, so the city repeats from run to run. An
    // extra draw anywhere shifts every later size, place and colour, and timings from before and
    // after no longer compare.
    ct::Random& r = e.random();
    for (int gx = -5; gx < 5; ++gx)
        for (int gz = -5; gz < 5; ++gz)
            for (float dx : {-8.0f, 8.0f})
                for (float dz : {-8.0f, 8.0f}) {
                    // Block 0 has its centre at 20, so its buildings stand at 12 and 28. With a
                    // width of 13 the first spans 5.5 to 18.5, just clear of the street, whose
                    // edge is at 5.
                    auto& b = e.createObject("Building");
                    b.transform().setPosition({float(gx) * block + block / 2 + dx, 0,
                                               float(gz) * block + block / 2 + dz});
                    auto& m = shapeOn(b);
                    m.model = model("building");
                    m.size = {13, static_cast<float>(r.rangeInclusive(10, 36)), 13};
                    m.color = {r.range(0.5f, 0.85f), r.range(0.5f, 0.8f), r.range(0.5f, 0.75f), 1};
                }
    // Cars stand only on the streets along z, 2.5 to either side of the middle, which is the
    // centre of each half of a 10-wide road.
    for (int i = 0; i < 120; ++i) {
        auto& c = e.createObject("Car");
        c.transform().setPosition({float(r.range(-5, 6)) * block + (r.range(0, 2) ? 2.5f : -2.5f),
                                   0, r.range(-200.0f, 200.0f)});
        c.transform().setEulerAngles({0, r.range(0, 2) ? 0.0f : 180.0f, 0});
        auto& m = shapeOn(c);
        m.model = model("car");
        m.color = {r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), 1};
    }
    const ct::ShapeModel* const people[] = {model("character"), model("officer"),
                                            model("gangster")};
    for (int i = 0; i < 200; ++i) {
        auto& p = e.createObject("Person");
        p.transform().setPosition({float(r.range(-5, 6)) * block + (r.range(0, 2) ? 6.0f : -6.0f),
                                   0, r.range(-200.0f, 200.0f)});
        p.transform().setEulerAngles({0, r.range(0.0f, 360.0f), 0});
        auto& m = shapeOn(p);
        // The index must stay between 0 and 2, so this relies on range leaving out its upper end.
        m.model = people[r.range(0, 3)];
        m.color = {r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), 1};
    }
    auto& hero = e.createObject("Hero");
    hero.transform().setPosition({5, 0, -4});
    shapeOn(hero).model = model("hero");
}

using ct::bench::BenchWindow;

// Expects the window's context to be current and of the default size, as the draw size is fixed.
// The renderer is local so that it is gone before the caller's window is.
void drawFrames(benchmark::State& state, ct::Engine& engine) {
    ct::Renderer renderer;
    if (!renderer.ok()) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    for (auto _ : state) {
        renderer.draw(engine, BenchWindow::kWidth, BenchWindow::kHeight);
        // Waits for the GPU; without it the time would cover little more than queuing the
        // commands.
        glFinish();
    }
    // These three counts come from the last frame drawn; they are not averages.
    state.counters["parts"] = renderer.stats().drawn;
    state.counters["shapes"] = renderer.stats().shapes;
    state.counters["calls"] = renderer.stats().drawCalls;
    // A rate is iterations over elapsed time: 90 frames in 3 seconds read as 30.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One frame of the GamePlay city at level 2 as the player first sees it: the
// gameplay camera behind the hero, looking down a long street.
void BM_RenderFrame_City(benchmark::State& state) {
    BenchWindow window(state);
    if (!window.ok()) return;
    ct::registerAll();
    // The reset comes before the level is set, or it could undo the choice, and both come before
    // the scene loads.
    ct::GameConstants::restoreProgramStart();
    ct::GameConstants::activeLevel = 2;
    ct::Engine engine(ct::bench::renderConfig());
    if (!engine.loadScene("GamePlay")) {
        state.SkipWithError("GamePlay does not load");
        return;
    }
    engine.runFrames(120);
    drawFrames(state, engine);
}
// Process CPU time also counts worker threads, such as those of a software rasteriser, while real
// time decides the reported rate and the number of iterations.
BENCHMARK(BM_RenderFrame_City)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A denser made-up city: 400 buildings, 120 cars and 200 people.
void BM_RenderFrame_Crowd(benchmark::State& state) {
    BenchWindow window(state);
    if (!window.ok()) return;
    ct::registerAll();
    ct::Engine engine(ct::bench::renderConfig());
    buildCity(engine);
    // One update runs before the first draw; after it nothing in the city moves.
    engine.frame();
    drawFrames(state, engine);
}
BENCHMARK(BM_RenderFrame_Crowd)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

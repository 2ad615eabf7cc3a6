#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/modules/Modules.h"
#include "mission/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "state/GameConstants.h"
#include "support/CityAssets.h"
#include "support/CityRun.h"

using namespace ct;

namespace {

// A run that still ends the level is reported, not timed.
void timedFrames(benchmark::State& state, Engine& e) {
    bench::keepLevelRunning(e);
    for (auto _ : state) e.frame();
    if (e.timeScale() == 0.0f) state.SkipWithError("the level ended during the run");
}

// Every type registered and the run set for level 2.
void atLevelTwo() {
    registerAll();
    GameConstants::restoreProgramStart();
    GameConstants::activeLevel = 2;
}

// The scaling runs hold their crowd to the count they name: the camera's
// spawner would add up to its cap of walkers at random, and with hundreds of
// cars those walkers stop traffic and make one run unlike the next.
void withoutSpawnedWalkers(Json& doc) {
    std::vector<Json*> todo;
    for (Json& o : doc["objects"]) todo.push_back(&o);
    while (!todo.empty()) {
        Json& o = *todo.back();
        todo.pop_back();
        if (o.contains("components"))
            for (Json& c : o["components"])
                if (c.value("type", "") == "CreateAI") c["createHumans"] = false;
        if (o.contains("children"))
            for (Json& ch : o["children"]) todo.push_back(&ch);
    }
}

// One frame of the city at level 2 once it has settled: traffic on its
// loops, walkers, physics steps and the HUD.
void BM_GamePlayFrame_City(benchmark::State& state) {
    atLevelTwo();
    Engine e(bench::cityConfig());
    if (!e.loadScene("GamePlay")) {
        state.SkipWithError("GamePlay does not load");
        return;
    }
    e.runFrames(120);
    timedFrames(state, e);
}
BENCHMARK(BM_GamePlayFrame_City)->Unit(benchmark::kMillisecond);

// Loading the scene with its baked navigation mesh, up to its first frame.
void BM_GamePlayLoad_City(benchmark::State& state) {
    atLevelTwo();
    Engine e(bench::cityConfig());
    for (auto _ : state) {
        if (!e.loadScene("GamePlay")) {
            state.SkipWithError("GamePlay does not load");
            return;
        }
        e.frame();
    }
}
BENCHMARK(BM_GamePlayLoad_City)->Unit(benchmark::kMillisecond);

// The GamePlay scene with `count` copies of its first traffic car spread
// evenly over the traffic loops, each facing along its loop.
Json withTraffic(const Json& scene, int count) {
    Json doc = scene;
    auto child = [](Json& parent, const std::string& name) -> Json* {
        for (Json& c : parent["children"])
            if (c.value("name", "") == name) return &c;
        return nullptr;
    };
    auto root = [&](const std::string& name) -> Json* {
        for (Json& o : doc["objects"])
            if (o.value("name", "") == name) return &o;
        return nullptr;
    };
    Json* traffic = root("Traffic");
    Json* city = root("City");
    Json* loops = city ? child(*city, "TrafficLoops") : nullptr;
    Json* model = traffic ? child(*traffic, "Car1") : nullptr;
    if (!loops || !model) return Json();
    struct Loop {
        std::string name;
        std::vector<glm::vec3> points;
        float length = 0;
    };
    std::vector<Loop> all;
    float total = 0;
    for (Json& l : (*loops)["children"]) {
        Loop loop{l.value("name", ""), {}, 0};
        for (Json& w : l["children"])
            loop.points.push_back({w["position"][0], w["position"][1], w["position"][2]});
        for (size_t i = 0; i < loop.points.size(); ++i)
            loop.length += glm::distance(loop.points[i], loop.points[(i + 1) % loop.points.size()]);
        total += loop.length;
        all.push_back(loop);
    }
    Json cars = Json::array();
    for (int k = 0; k < count; ++k) {
        // The car's place along all loops laid end to end, then along its loop.
        float d = (float(k) + 0.5f) * total / float(count);
        size_t li = 0;
        while (li + 1 < all.size() && d > all[li].length) d -= all[li++].length;
        const Loop& loop = all[li];
        glm::vec3 a = loop.points[0], b = loop.points[0];
        for (size_t i = 0; i < loop.points.size(); ++i) {
            a = loop.points[i];
            b = loop.points[(i + 1) % loop.points.size()];
            float seg = glm::distance(a, b);
            if (d <= seg) break;
            d -= seg;
        }
        glm::vec3 dir = glm::normalize(b - a);
        glm::vec3 at = a + dir * d;
        std::string name = "Bench" + std::to_string(k);
        Json car = *model;
        car["name"] = name;
        car["position"] = {at.x, at.y, at.z};
        car["rotation"] = {0.0f, std::atan2(dir.x, dir.z) * 57.29578f, 0.0f};
        for (Json& c : car["components"]) {
            if (c.value("type", "") == "SplineFollower")
                c["path"] = "/City/TrafficLoops/" + loop.name;
            if (c.value("type", "") == "RideOffer") c["mark"] = "/Traffic/" + name + "/RideMark";
            if (c.value("type", "") == "CarController") {
                Json wheels = Json::array();
                for (const char* w : {"FL", "FR", "RL", "RR"})
                    wheels.push_back("/Traffic/" + name + "/" + w);
                c["wheels"] = wheels;
            }
        }
        cars.push_back(car);
    }
    for (Json& c : cars) (*traffic)["children"].push_back(c);
    withoutSpawnedWalkers(doc);
    return doc;
}

// Frame cost as traffic grows: `perCar` is the frame's time shared out over
// the added cars, which stays flat when each car costs the same however many
// drive near it.
void BM_TrafficScaling(benchmark::State& state) {
    atLevelTwo();
    Engine e(bench::cityConfig());
    const std::string file = e.config().assetsDir + "/scenes/GamePlay.json";
    std::ifstream in(file);
    Json scene = Json::parse(in, nullptr, false);
    const int count = int(state.range(0));
    Json doc = scene.is_discarded() ? Json() : withTraffic(scene, count);
    if (doc.is_null() || !e.loadSceneJson("GamePlay", doc, file)) {
        state.SkipWithError("GamePlay with traffic does not load");
        return;
    }
    e.runFrames(120);
    timedFrames(state, e);
    state.counters["contacts"] = double(PhysicsWorld::get().contactCount());
    state.counters["perCar"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficScaling)->Arg(20)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The GamePlay scene with its plaza crowded: walkers copied from the scene's
// first one, each with its own agent and two of the plaza's spots to walk between.
Json sceneWithWalkers(const std::string& assets, int walkers) {
    std::ifstream in(std::filesystem::path(assets) / "scenes" / "GamePlay.json");
    Json doc = Json::parse(in);
    for (Json& root : doc["objects"]) {
        if (root.value("name", "") != "Walkers") continue;
        Json& kids = root["children"];
        Json model;
        int have = 0;
        for (const Json& k : kids) {
            const std::string name = k.value("name", "");
            if (name.rfind("Walker", 0) != 0) continue;
            if (model.is_null()) model = k;
            ++have;
        }
        for (int i = have; i < walkers; ++i) {
            Json w = model;
            const std::string name = "Walker" + std::to_string(i + 1);
            w["name"] = name;
            // A grid over the plaza, two metres apart.
            w["position"] = {-20 + 2 * (i % 30), 0, -10 + 2 * ((i / 30) % 24)};
            for (Json& c : w["components"]) {
                const std::string type = c.value("type", "");
                if (type == "AIWalker")
                    c["targets"] = {"/Walkers/Spots/S" + std::to_string(1 + i % 6),
                                    "/Walkers/Spots/S" + std::to_string(1 + (i + 3) % 6)};
                if (type == "DestroyGameObject") {
                    c["cash"] = "/Walkers/" + name + "/Cash";
                    c["myRoot"] = "/Walkers/" + name;
                }
            }
            kids.push_back(std::move(w));
        }
    }
    withoutSpawnedWalkers(doc);
    return doc;
}

// One frame of level 2 with that many walkers on their agents.
void BM_WalkerScaling(benchmark::State& state) {
    atLevelTwo();
    EngineConfig cfg = bench::cityConfig();
    Engine e(cfg);
    const std::string file =
        (std::filesystem::path(cfg.assetsDir) / "scenes" / "GamePlay.json").string();
    if (!e.loadSceneJson("GamePlay",
                         sceneWithWalkers(cfg.assetsDir, static_cast<int>(state.range(0))), file)) {
        state.SkipWithError("GamePlay with walkers does not load");
        return;
    }
    e.runFrames(120);
    timedFrames(state, e);
    state.counters["walkers"] = static_cast<double>(e.findAllWithTag("Human").size());
}
BENCHMARK(BM_WalkerScaling)->Arg(3)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

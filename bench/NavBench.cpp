/*
 * Times two uses of a baked navigation mesh: reading it from a file, and a frame in which 100
 * agents chase moving goals. Both start from the same bytes, baked on first use and kept for the
 * process, so the bake falls outside the timed loops. The agent run installs the mesh before it
 * looks for places on it, then lets the agents get under way before timing.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "PhysicsCity.h"
#include "app/modules/Modules.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavSystem.h"

using namespace ct;
using namespace ct::bench;

namespace {

// The baked mesh of the 1 km city with its 300 buildings, built once.
const std::vector<unsigned char>& cityMeshBytes() {
    // The initialiser runs once per process. If the bake fails, the reason goes to stderr and the
    // buffer stays empty for later callers too.
    static std::vector<unsigned char> bytes = [] {
        std::string error;
        auto nav = NavMeshBuilder::build(cityGeometry(true), NavBuildSettings{}, error);
        if (!nav) {
            std::fprintf(stderr, "city navigation mesh: %s\n", error.c_str());
            return std::vector<unsigned char>{};
        }
        return nav->toBytes();
    }();
    return bytes;
}

void BM_NavmeshLoad_City(benchmark::State& state) {
    const auto& bytes = cityMeshBytes();
    std::string file =
        (std::filesystem::temp_directory_path() / "croaktown-bench-city.navmesh").string();
    {
        // The file is written and closed before the loop, so each timed load opens a complete file
        // and no writing is timed.
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    int tiles = 0;
    for (auto _ : state) {
        std::string error;
        auto nav = NavMeshData::load(file, error);
        if (!nav) {
            state.SkipWithError(error.c_str());
            // Leaves the loop rather than the function, so the temporary file is still removed.
            break;
        }
        tiles = nav->tileCount();
        benchmark::DoNotOptimize(nav);
    }
    std::filesystem::remove(file);
    state.counters["tiles"] = tiles;
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_NavmeshLoad_City)->Unit(benchmark::kMillisecond);

// Chases a point that runs round a circle at 3 m/s.
class Chaser : public Component {
public:
    glm::vec3 centre{0.0f};
    float phase = 0.0f;
    // Must be set before the first update, which uses it unchecked.
    NavMeshAgent* agent = nullptr;
    static void reflect(TypeBuilder<Chaser>&) {}
    void update() override {
        // Speed over radius gives the turn rate: 3 / 20 = 0.15 radians a second, or about 42 s for
        // a lap. In a frame of 1/60 s the goal moves 5 cm, and the agent gets a new destination
        // every time.
        phase += engine().deltaTime() * 3.0f / 20.0f;
        agent->setDestination(centre + glm::vec3(std::cos(phase), 0, std::sin(phase)) * 20.0f);
    }
};

void BM_NavAgents_100(benchmark::State& state) {
    registerAll();
    types().add<Chaser>("BenchChaser");
    Engine e(quietConfig());
    e.emptyScene();
    std::string error;
    std::shared_ptr<NavMeshData> nav = NavMeshData::fromBytes(cityMeshBytes(), "city", error);
    if (!nav) {
        state.SkipWithError(error.c_str());
        return;
    }
    NavSystem::get().setMesh(nav);
    // The fixed seed repeats the same starts and circles from run to run.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(-450, 450);
    int placed = 0;
    while (placed < 100) {
        NavMeshHit at, goal;
        glm::vec3 centre(u(rng), 0, u(rng));
        // Both the start and the circle's centre need mesh within 3 m. A miss draws again without
        // counting, so the loop ends with exactly 100 agents.
        if (!NavMesh::samplePosition({u(rng), 0, u(rng)}, at, 3.0f) ||
            !NavMesh::samplePosition(centre, goal, 3.0f))
            continue;
        GameObject& o = e.createObject("Agent" + std::to_string(placed));
        o.transform().setPosition(at.position);
        auto& agent = o.addComponent<NavMeshAgent>();
        agent.speed = 6.0f;
        auto& chase = o.addComponent<Chaser>();
        chase.centre = centre;
        // One radian between neighbours in number keeps the goals from circling in step.
        chase.phase = float(placed);
        chase.agent = &agent;
        ++placed;
    }
    for (int i = 0; i < 120; ++i) e.frame(1.0 / 60.0);
    for (auto _ : state) e.frame(1.0 / 60.0);
    int moving = 0;
    // Counts agents faster than 0.1 m/s after the last frame, to show whether the timed crowd was
    // really walking.
    for (auto* a : e.findObjectsOfType<NavMeshAgent>()) moving += glm::length(a->velocity()) > 0.1f;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_NavAgents_100)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Times one physics step of a busy city, and single downward rays into the same city. The world is
 * built from fixed seeds and settled for 50 steps in its constructor, so both benchmarks start
 * from a comparable state. Its step moves the volumes, pushes the bodies and then calls the
 * physics world directly, which leaves the engine's frame loop out of the measurement.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "PhysicsCity.h"
#include "app/modules/Modules.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace ct;
using namespace ct::bench;

namespace {

// The city with 150 kinematic trigger volumes that drive in circles and 100
// dynamic boxes kept moving.
struct CityWorld {
    // Declared first, so it is made before the pointers below and destroyed after them; the
    // objects they point to belong to its scene.
    Engine e{quietConfig()};
    std::vector<GameObject*> volumes;
    std::vector<Rigidbody*> bodies;
    std::mt19937 rng{7};
    int n = 0;

    CityWorld() {
        registerAll();
        e.emptyScene();
        buildCity(e);
        std::uniform_real_distribution<float> u(-480, 480);
        for (int i = 0; i < 150; ++i) {
            GameObject& v = e.createObject("Volume" + std::to_string(i));
            v.transform().setPosition({u(rng), 1.5f, u(rng)});
            v.addComponent<Rigidbody>().setKinematic(true);
            auto& box = v.addComponent<BoxCollider>();
            box.setTrigger(true);
            box.setSize({6, 3, 8});
            volumes.push_back(&v);
        }
        for (int i = 0; i < 100; ++i) {
            GameObject& b = e.createObject("Body" + std::to_string(i));
            b.transform().setPosition({u(rng), 1.0f, u(rng)});
            bodies.push_back(&b.addComponent<Rigidbody>());
            b.addComponent<BoxCollider>().setSize({1, 1, 1});
        }
        for (int i = 0; i < 50; ++i) step();
    }

    void step() {
        ++n;
        for (size_t i = 0; i < volumes.size(); ++i) {
            Transform& t = volumes[i]->transform();
            // Each step covers 0.2 units and turns by 0.02 radians, which makes a circle of radius
            // 10 and a lap of about 314 steps. Adding the index gives every volume its own
            // heading.
            float a = 0.02f * float(n) + float(i);
            t.setPosition(t.position() + glm::vec3(std::cos(a), 0, std::sin(a)) * 0.2f);
        }
        // Bodies are driven like cars: steered towards 8 m/s along a slowly turning heading.
        for (size_t i = 0; i < bodies.size(); ++i) {
            float a = 0.01f * float(n) + float(i);
            glm::vec3 want = glm::vec3(std::cos(a), 0, std::sin(a)) * 8.0f;
            glm::vec3 v = bodies[i]->velocity();
            // The push grows with the gap between wanted and present velocity: a body at rest with
            // heading 0 gets 80 along x, and one already at 8 gets none. The vertical part stays
            // zero, so this steering does not work against falling.
            bodies[i]->addForce(glm::vec3(want.x - v.x, 0, want.z - v.z) * 10.0f);
        }
        PhysicsWorld::get().fixedStep(Engine::kFixedStep);
    }
};

void BM_PhysicsStep_City(benchmark::State& state) {
    CityWorld w;
    for (auto _ : state) w.step();
    state.counters["contacts"] = double(PhysicsWorld::get().contactCount());
}
BENCHMARK(BM_PhysicsStep_City)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    CityWorld w;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-500, 500);
    std::vector<glm::vec3> origins(1024);
    for (auto& o : origins) o = {u(rng), 50.0f, u(rng)};
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // The mask wraps the index over the 1024 origins drawn beforehand, so random numbers are
        // not timed; it works because 1024 is a power of two. From height 50 a length of 100
        // reaches past the ground's top at 0, so rays between buildings can still hit.
        hits += Physics::raycast(origins[i++ & 1023], {0, -1, 0}, hit, 100.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kNanosecond);

}  // namespace

/*
 * Times a frame of a running fight rather than a quiet city. The level comes up through the shared
 * city helper and is stepped until its people are active; then the hero is moved next to them and
 * the enemies found are marked as having seen him. The 120 frames that follow are untimed, so the
 * measured ones start with the chase under way.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "enemies/EnemyAI2.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/HealthController.h"
#include "state/GameConstants.h"
#include "support/CityRun.h"

using namespace ct;

namespace {

// One frame of level 8 in the fight: the traitor and his six Russians
// chasing the hero (who cannot die here), the traffic and the walkers.
void BM_GamePlayFrame_Combat(benchmark::State& state) {
    std::unique_ptr<Engine> city = bench::cityAtLevel(state, 8);
    if (!city) return;
    Engine& e = *city;
    auto* hub = e.findObjectOfType<GamePlayManager>();
    GameObject* people = e.find("/Levels/Level8/Level8Obj");
    // At most 20 rounds of level control are given for the people to appear; a failed lookup skips
    // the loop and ends in the error below.
    for (int i = 0; i < 20 && people && !people->activeInHierarchy(); ++i) {
        hub->gameControl();
        e.frame();
    }
    if (!people || !people->activeInHierarchy()) {
        state.SkipWithError("level 8's people never came out");
        return;
    }
    GameObject& hero = *hub->player;
    hero.getComponent<HealthController>()->immortal = true;
    hero.transform().setPosition(people->transform().position() + glm::vec3(0, 0, 8));
    int chasing = 0;
    for (EnemyAI2* g : e.findObjectsOfType<EnemyAI2>()) {
        g->playerDetected = true;
        ++chasing;
    }
    e.runFrames(120);
    for (auto _ : state) e.frame();
    // Counted before the settling frames, so this is how many were set chasing, not how many still
    // are.
    state.counters["gangsters"] = chasing;
}
BENCHMARK(BM_GamePlayFrame_Combat)->Unit(benchmark::kMillisecond);

}  // namespace

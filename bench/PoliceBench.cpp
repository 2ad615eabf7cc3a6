#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "city/PoliceCar.h"
#include "mission/GamePlayManager.h"
#include "mission/Timer.h"
#include "platform/core/Engine.h"
#include "platform/packages/HealthController.h"
#include "state/GameConstants.h"
#include "support/CityRun.h"

using namespace ct;

namespace {

std::vector<GameObject*> police(Engine& e, const char* name) {
    std::vector<GameObject*> out;
    if (GameObject* parent = e.findWithTag("system"))
        for (auto& c : parent->children())
            if (c->name() == name && !c->markedForDestroy()) out.push_back(c.get());
    return out;
}

// One frame of the city at five stars: every police and SWAT car the caps
// allow has arrived and let its two officers out, who chase and shoot the
// hero, with traffic and walkers about. The cars go 6 s after their officers
// are out, so the run is held to 2 s of game time while they stand (the
// counters tell how many were on the streets at the end).
void BM_GamePlayFrame_FiveStars(benchmark::State& state) {
    std::unique_ptr<Engine> city = bench::cityAtLevel(state, 2);
    if (!city) return;
    Engine& e = *city;
    auto* gpm = e.findObjectOfType<GamePlayManager>();
    if (Timer* t = e.findObjectOfType<Timer>()) t->timeLeft = 1e9f;
    GameObject& hero = *gpm->player;
    hero.getComponent<HealthController>()->immortal = true;  // outlives the officers' fire
    GameConstants::civilianDeadCount = 20;
    gpm->handleStars();

    const size_t cars = size_t(GameConstants::policeCarMax) + size_t(GameConstants::swatCarMax);
    for (int s = 0; s < 120; ++s) {
        e.runSeconds(1.0);
        std::vector<GameObject*> here = police(e, "PoliceCar");
        for (GameObject* c : police(e, "SwatCar")) here.push_back(c);
        bool arrived = here.size() == cars;
        for (GameObject* c : here)
            arrived = arrived &&
                      glm::distance(c->transform().position(), hero.transform().position()) < 14.0f;
        if (arrived) break;
    }
    // Walking up to the cars lets their officers out: first to the middle of
    // them (where they stand close together that reaches them all at once),
    // then to each one still shut. A car looks for the hero every 2 s.
    const glm::vec3 home = hero.transform().position();
    std::vector<GameObject*> all = police(e, "PoliceCar");
    for (GameObject* c : police(e, "SwatCar")) all.push_back(c);
    glm::vec3 middle(0.0f);
    for (GameObject* c : all) middle += c->transform().position() / float(all.size());
    hero.transform().setPosition(middle);
    e.runSeconds(2.1);
    std::vector<Ref<GameObject>> shut(all.begin(), all.end());  // a car may be gone by its turn
    for (Ref<GameObject>& car : shut) {
        GameObject* c = car.get();
        if (!c || c->getComponent<PoliceCar>()->oneTimeCheck) continue;
        hero.transform().setPosition(c->transform().position() + glm::vec3(3.5f, 0, 0));
        e.runSeconds(2.1);
    }
    hero.transform().setPosition(home);
    e.runFrames(3);
    const size_t officers = police(e, "Officer").size();
    if (all.size() != cars || officers < 2 * cars) {
        state.SkipWithError(("the police did not all come: " + std::to_string(all.size()) +
                             " cars, " + std::to_string(officers) + " officers")
                                .c_str());
        return;
    }
    for (auto _ : state) e.frame();
    if (e.timeScale() == 0.0f) state.SkipWithError("the level ended during the run");
    state.counters["cars"] = double(police(e, "PoliceCar").size() + police(e, "SwatCar").size());
    state.counters["officers"] = double(police(e, "Officer").size());
    state.counters["walkers"] = double(GameConstants::activeCivilians);
}
BENCHMARK(BM_GamePlayFrame_FiveStars)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Times a frame of moving city objects, from spline-following cars with spinning wheels to people
 * whose animation clips are chosen by a controller. Both builders fill the scene before timing
 * starts, and the benchmark's argument sets the size of the crowd. The loop then only advances
 * frames, so path following, wheel turning and animation are measured together.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/modules/Modules.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/SplineFollower.h"

using namespace ct;

namespace {

// City traffic: cars on closed 24-point loops, each with four turning wheels.
void buildTraffic(Engine& e, int cars) {
    for (int c = 0; c < cars; ++c) {
        GameObject& path = e.createObject("Path" + std::to_string(c));
        for (int i = 0; i < 24; ++i) {
            // Points lie on an ellipse of 80 by 60, moved along x by the car's number. For car 2,
            // point 6 has a quarter turn, so it lands near (2, 0, 60). The start is not repeated
            // as a 25th point.
            const float a = static_cast<float>(i) / 24.0f * 6.2831853f;
            e.createObject("P", &path)
                .transform()
                .setPosition(
                    {std::cos(a) * 80.0f + static_cast<float>(c), 0.0f, std::sin(a) * 60.0f});
        }
        GameObject& car = e.createObject("Car" + std::to_string(c));
        auto& f = car.addComponent<SplineFollower>();
        f.path = &path;
        f.speed = 8.0f;
        f.moveOnStart = true;
        for (int w = 0; w < 4; ++w)
            e.createObject("Wheel", &car).addComponent<AutoMover>().rotationSpeed = {360.0f, 0.0f,
                                                                                     0.0f};
    }
}

// Walkers: a controller with three states driving a two-track walk cycle.
void buildWalkers(Engine& e, int people) {
    // The track paths "Leg" and "Arm" must match the names of the children created for each person
    // below, or the tracks have nothing to turn.
    AnimationClip walk = AnimationClip::fromJson(Json::parse(R"({"name": "walk", "length": 1,
        "tracks": [{"path": "Leg", "property": "rotation", "keys": [[0, -30, 0, 0], [0.5, 30, 0, 0], [1, -30, 0, 0]]},
                   {"path": "Arm", "property": "rotation", "keys": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]]}],
        "events": [{"time": 0.5, "function": "footstep"}]})"));
    AnimationClip idle = AnimationClip::fromJson(
        Json::parse(R"({"name": "idle", "procedural": "bob", "amplitude": 0.02})"));
    for (int p = 0; p < people; ++p) {
        GameObject& person = e.createObject("Person" + std::to_string(p));
        e.createObject("Leg", &person);
        e.createObject("Arm", &person);
        auto& anim = person.addComponent<Animation>();
        anim.clips = {walk, idle};
        // Playback on start is off, so the choice of clip is left to the controller.
        anim.playAutomatically = false;
        auto& ctl = person.addComponent<Animator>();
        ctl.parameters.values["Speed"].kind = AnimatorParameter::Kind::Float;
        // The walk state asks for a Speed above 0.1 and the idle state has no condition, so idle
        // is listed last, as the one to fall back on.
        ctl.states = {AnimatorStateRule::fromJson(
                          Json::parse(R"({"clip": "walk", "when": {"Speed": [">", 0.1]}})")),
                      AnimatorStateRule::fromJson(Json::parse(R"({"clip": "idle"})"))};
        // Odd-numbered people get 1 and even-numbered ones 0, so half of them meet the walk
        // condition and half do not.
        ctl.setFloat("Speed", p % 2 ? 1.0f : 0.0f);
    }
}

void BM_TrafficAndWalkersFrame(benchmark::State& state) {
    registerAll();
    EngineConfig cfg;
    cfg.echoLog = false;
    Engine e(cfg);
    e.emptyScene();
    buildTraffic(e, static_cast<int>(state.range(0)));
    // Two people for each car: the argument 60 gives 60 cars and 120 people.
    buildWalkers(e, static_cast<int>(state.range(0)) * 2);
    e.frame(0.0);
    // The events find no receiver; keep the log from growing without bound.
    for (auto _ : state) {
        e.frame(1.0 / 60.0);
        e.log().clear();
    }
}
BENCHMARK(BM_TrafficAndWalkersFrame)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

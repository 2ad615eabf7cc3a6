/*
 * Builds the street scene that the traffic tests share and gives them short ways to reach its
 * objects and move time on. street() assembles the JSON, with car() supplying each vehicle, then
 * remembers the hero and his marker before the first frame. It must run before the accessors are
 * used, and each new call replaces the scene, so references taken earlier must be fetched again.
 * Time moves either by run(), in seconds, or by steps(), in single physics steps.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "city/HijackTraffic.h"
#include "city/StraightTraffic.h"
#include "city/Traffic.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/RunStateFixture.h"

namespace ct::test {

// A small street: the hub with only the objects the vehicle swaps touch, the
// hero far off, and two traffic cars on a 40 m loop. The hub's own start and
// per-frame checks are off (they need the whole HUD); its delayed calls and
// operations work as ever.
class TrafficFixture : public RunStateFixture {
protected:
    // Returns the JSON of one car. The pos argument is array text such as "[0, 0, 0]", and extra
    // is spliced into the Traffic component's fields, so it must be empty or begin with a comma.
    // The car has two boxes: a solid one of 2 by 1.5 by 4.5, and a trigger of 6 by 3 by 10 around
    // it, which notices others before the solid boxes meet.
    static std::string car(const std::string& name, const std::string& pos,
                           const std::string& extra = "") {
        return R"({"name": ")" + name + R"(", "tag": "Traffic", "position": )" + pos +
               R"(, "components": [
              {"type": "Rigidbody", "useGravity": false, "mass": 1200},
              {"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
              {"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 10], "center": [0, 1.5, 0]},
              {"type": "CarController", "enabled": false},
              {"type": "SplineFollower", "path": "/Loop", "speed": 5, "moveOnStart": true, "smooth": false},
              {"type": "StraightTraffic"},
              {"type": "Traffic", "gpm": "/Hub")" +
               extra + R"(}],
             "children": [{"name": "Wheel", "components": [{"type": "AutoMover", "rotationSpeed": [360, 0, 0]}]}]})";
    }

    // Loads the street afresh. Text in extraObjects follows CarB in the object list and so must
    // begin with a comma when not empty; carAExtra reaches CarA alone, which leaves CarB a plain
    // car in every test.
    void street(const std::string& extraObjects = "", const std::string& carAExtra = "") {
        loadScene(R"({"objects": [
            {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false,
                "player": "/Player", "mainCam": "/MainCam", "carCam": "/CarCam",
                "playerControls": "/UI/PlayerControls", "carControls": "/UI/CarControls",
                "enterCarBtn": "/UI/Enter", "exitCarBtn": "/UI/Exit", "mapArrow": "/Player/MapArrow",
                "arrow": ["/UI/Arrow"], "civilianDeathSound": "/Sound"}]},
            {"name": "Player", "tag": "Player", "position": [100, 0, 100],
             "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}],
             "children": [{"name": "MapArrow", "position": [0, 0.1, 0], "components": [{"type": "MinimapMarker", "isPlayer": true}]}]},
            {"name": "MainCam", "components": [{"type": "Camera"}]},
            {"name": "CarCam", "active": false, "components": [{"type": "Camera"}, {"type": "CarCamera"}]},
            {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "UI", "children": [
              {"name": "PlayerControls"}, {"name": "CarControls", "active": false},
              {"name": "Enter", "active": false}, {"name": "Exit", "active": false},
              {"name": "Arrow", "components": [{"type": "MyLookAt", "target": "/Loop"}]}]},
            {"name": "Loop", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [40, 0, 0]},
                                          {"name": "C", "position": [40, 0, 40]}, {"name": "D", "position": [0, 0, 40]}]},
            )" + car("CarA", "[0, 0, 0]", carAExtra) +
                  ",\n" + car("CarB", "[40, 0, 40]") + extraObjects + "]}");
        // Looked up through the base class, because the obj() below answers these two paths from
        // the very pointers being set here.
        hero_ = &EngineFixture::obj("/Player");
        marker_ = &EngineFixture::obj("/Player/MapArrow");
        // A frame of no length, so that the tests begin before any driving time has passed.
        engine->frame(0.0);
    }

    // The hero and his marker keep their names when they ride in a car.
    GameObject& obj(const std::string& path) {
        if (path == "/Player") return *hero_;
        if (path == "/Player/MapArrow") return *marker_;
        return EngineFixture::obj(path);
    }

    GamePlayManager& hub() { return *obj("/Hub").getComponent<GamePlayManager>(); }
    Traffic& traffic(const std::string& car) { return *obj(car).getComponent<Traffic>(); }
    SplineFollower& follower(const std::string& car) {
        return *obj(car).getComponent<SplineFollower>();
    }
    // The collider other objects meet: the hero's capsule, a car's solid box.
    Collider& body(const std::string& path) {
        // A car carries both a solid box and a trigger, so asking for its collider by type alone
        // could give the wrong one. The first collider that is not a trigger is taken, and an
        // object without one throws instead of returning a bad reference.
        for (auto& c : obj(path).components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isTrigger()) return *col;
        throw std::runtime_error(path + " has no solid collider");
    }
    // True when the follower is moving, is not paused and the car is not marked stopped. Each call
    // also checks that the wheel's mover is enabled exactly when the car is not stopped, so a
    // mismatch fails the calling test even if it expected the answer returned. The car needs a
    // child named Wheel.
    bool driving(const std::string& car) {
        bool movers = obj(car + "/Wheel").getComponent<AutoMover>()->enabled();
        EXPECT_EQ(movers, !traffic(car).isStopped)
            << car << ": turning parts and the stop disagree";
        return follower(car).isMoving() && !follower(car).isPaused() && !traffic(car).isStopped;
    }
    void run(double seconds) { engine->runSeconds(seconds); }
    // Physics steps at the fixed step, so contacts happen where the objects were put.
    void steps(int n) {
        // One frame per fixed step keeps frames and physics in line; a longer frame could carry a
        // car past the spot where a test has just placed something.
        for (int i = 0; i < n; ++i) engine->frame(Engine::kFixedStep);
    }
    // Borrowed from the scene, not owned; street() sets both again after each load.
    GameObject* hero_ = nullptr;
    GameObject* marker_ = nullptr;
};

}  // namespace ct::test

/*
 * Runs a garbage truck in a small scene and checks the errand it performs, from lifting the can to
 * handing play back. The tests start the errand directly, advance the engine to moments measured
 * from the lift, and read the result from the scene objects, the screen fade and the hub's panels.
 * The active level and the firstObjectiveCleared flag are run-wide, and they bear on whether an
 * errand opens the next site, completes the level or does neither. Further tests cover the time
 * lost by bumping into officers and the civilian's walk home.
 */
#include <gtest/gtest.h>

#include <string>

#include "city/MyWayPoint.h"
#include "mission/Timer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenFade.h"
#include "sites/GarbageTruck.h"
#include "support/HubFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// The truck with its hooks, the can and its garbage, a civilian who has
// walked out along a two-point path, the next errand's site, a camera and the clock.
const char* kErrand = R"(,
  {"name": "Truck", "position": [0, 0, 30], "components": [
     {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 4]},
     {"type": "Animator", "parameters": {"isPick": false, "isDrop": false}},
     {"type": "GarbageTruck", "gpm": "/Hub", "civilian": "/Civilian", "trashCan": "/Can", "hooks": "/Truck/Hooks",
      "garbage": "/Can/Garbage", "nextDestination": "/NextCan"}],
   "children": [{"name": "Hooks", "position": [0, 1, -2]}]},
  {"name": "Can", "position": [2, 0, 28], "children": [{"name": "Garbage"}]},
  {"name": "Path", "children": [{"name": "Door", "position": [8, 0, 28]}, {"name": "Kerb", "position": [3, 0, 28]}]},
  {"name": "Civilian", "position": [3, 0, 28], "components": [{"type": "Animator"},
     {"type": "MyWayPoint", "path": "/Path", "go": false, "speed": 2}]},
  {"name": "NextCan", "active": false},
  {"name": "Cam", "active": false},
  {"name": "Clock", "components": [{"type": "Text"}, {"type": "Timer", "gpm": "/Hub", "text": "/Clock"}]},
  {"name": "Officer", "tag": "Enemy", "position": [0, 0, 60], "components": [
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 2, 1]}]},
  {"name": "Walker", "tag": "Human", "position": [0, 0, 90], "components": [
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 2, 1]}]})";

class GarbageTruckTest : public HubFixture {
protected:
    // The level is set before the hub starts, and the camera and clock are wired in afterwards.
    // The canvas is switched off and the player made kinematic, as during a cutscene, so that the
    // return to play can be seen.
    void start(int level) {
        GC::activeLevel = level;
        startHub(kErrand);
        gpm().mainCam = &obj("/Cam");
        gpm().time = obj("/Clock").getComponent<Timer>();
        clock().stop = true;  // only the truck changes it here
        clock().timeLeft = 100.0f;
        obj("/MainCanvas").setActive(false);
        obj("/Player").getComponent<Rigidbody>()->setKinematic(true);
    }
    GarbageTruck& truck() { return *obj("/Truck").getComponent<GarbageTruck>(); }
    Animator& truckAnim() { return *obj("/Truck").getComponent<Animator>(); }
    Timer& clock() { return *obj("/Clock").getComponent<Timer>(); }
    bool complete() { return obj("/CompletePanel").activeSelf(); }
    // Runs until `at` seconds after the lift started at `t0`.
    void until(double t0, double at) { seconds(t0 + at - engine->time()); }
    // One errand from the lift to just past the moment play returns.
    void errand() {
        const double t0 = engine->time();
        truck().pickUpGarbage();
        // Play returns between 15.2 and 15.4 s after the lift, so the errand is over here but a
        // level completion, due about 1.4 s later, is not.
        until(t0, 15.4);
    }
};

// The order is lift at 0 s, drop at 7, fade at 14 and return to play just after 15.2. Each moment
// is bracketed by a check shortly before and after, all measured from the same start so that no
// error adds up.
TEST_F(GarbageTruckTest, OneErrandRunsLiftDropFadeAndReturnOnItsTimeline) {
    start(10);
    GameObject& can = obj("/Can");
    const double t0 = engine->time();
    truck().pickUpGarbage();
    EXPECT_EQ(can.parent(), &obj("/Truck/Hooks"));
    EXPECT_TRUE(truckAnim().getBool("isPick"));
    until(t0, 6.9);
    EXPECT_FALSE(truckAnim().getBool("isDrop"));
    until(t0, 7.1);
    EXPECT_TRUE(truckAnim().getBool("isDrop"));
    until(t0, 13.9);
    // A different fade may be on screen, so both the presence and the target value have to match
    // before it counts as this one.
    EXPECT_FALSE(ScreenFade::get().present() &&
                 ScreenFade::get().target() == GamePlayManager::kPlayFade);
    until(t0, 14.1);
    EXPECT_TRUE(ScreenFade::get().present() &&
                ScreenFade::get().target() == GamePlayManager::kPlayFade);
    until(t0, 15.2);
    EXPECT_TRUE(can.activeSelf());
    EXPECT_FALSE(on("/Cam"));
    until(t0, 15.4);
    // The can has moved from the hooks to the truck itself, which is why its garbage is looked up
    // under the truck's path below.
    EXPECT_EQ(can.parent(), &obj("/Truck"));
    EXPECT_FALSE(can.activeSelf());
    EXPECT_FALSE(obj("/Truck/Can/Garbage").activeSelf());
    EXPECT_TRUE(on("/Cam"));
    EXPECT_TRUE(on("/MainCanvas"));
    EXPECT_FALSE(obj("/Player").getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(on("/NextCan"));
    EXPECT_TRUE(GC::firstObjectiveCleared);
    // Takes the clock to 20.4 s, well past the 16.8 s at which a second errand would complete the
    // level.
    seconds(5);
    EXPECT_FALSE(complete()) << "the first of two errands only opens the next one";
}

TEST_F(GarbageTruckTest, SecondErrandCompletesTheLevelAtSixteenPointEight) {
    start(10);
    // The first errand opens the next site and sets firstObjectiveCleared; only the one after it
    // may complete level 10.
    errand();
    const double t0 = engine->time();
    truck().pickUpGarbage();
    until(t0, 16.7);
    EXPECT_FALSE(complete());
    until(t0, 16.9);
    EXPECT_TRUE(complete());
    EXPECT_EQ(GC::activeLevel, 11);
}

TEST_F(GarbageTruckTest, WhatAnErrandEndsInByLevel) {
    struct Case {
        int level;
        bool nextOpened;
        bool completed;
    };
    // Level 1 completes after a single errand, levels 2 and 3 do neither, and levels 4 and 9 open
    // the next site.
    for (Case c : {Case{1, false, true}, Case{2, false, false}, Case{3, false, false},
                   Case{4, true, false}, Case{9, true, false}}) {
        start(c.level);
        errand();
        // Adds up to 17.4 s, late enough for a completion at 16.8 s to have shown.
        seconds(2);
        EXPECT_EQ(on("/NextCan"), c.nextOpened) << "level " << c.level;
        EXPECT_EQ(complete(), c.completed) << "level " << c.level;
        EXPECT_EQ(GC::firstObjectiveCleared, c.nextOpened) << "level " << c.level;
        // The flag is static, so it is cleared by hand to let the next level begin without an
        // errand already counted.
        GC::firstObjectiveCleared = false;
    }
}

TEST_F(GarbageTruckTest, EveryBumpIntoAnOfficerCostsThreeSeconds) {
    start(10);
    Transform& t = obj("/Truck").transform();
    for (int bump = 0; bump < 3; ++bump) {
        // Jumps onto the officer and away again. Staying for three steps must cost only once, and
        // leaving makes the next visit a new bump: 100 - 3 * 3 = 91.
        t.setPosition({0, 0, 60});
        steps(3);
        t.setPosition({0, 0, 30});
        steps(3);
    }
    EXPECT_FLOAT_EQ(clock().timeLeft, 91.0f);
    // A walker in the way costs nothing.
    t.setPosition({0, 0, 90});
    steps(3);
    EXPECT_FLOAT_EQ(clock().timeLeft, 91.0f);
}

TEST_F(GarbageTruckTest, TheCivilianTurnsWalksBackAndGoes) {
    start(10);
    MyWayPoint& walker = *obj("/Civilian").getComponent<MyWayPoint>();
    walker.num = 1;  // he stands at the kerb, the end of his path
    truck().CivilianReturn();
    Animator& anim = *obj("/Civilian").getComponent<Animator>();
    EXPECT_TRUE(anim.getBool("isIdle"));
    EXPECT_TRUE(anim.getBool("isWalking"));
    EXPECT_TRUE(walker.reverse);
    EXPECT_FALSE(walker.go);
    // He first turns on the spot and sets off within 0.6 s.
    seconds(0.6);
    EXPECT_TRUE(walker.go);
    seconds(1.0);
    EXPECT_GT(obj("/Civilian").transform().position().x, 4.0f) << "walking back towards his door";
    EXPECT_TRUE(on("/Civilian"));
    // The door is 5 units away, 2.5 s at speed 2, so by now he has arrived and been switched off.
    seconds(3.6);
    EXPECT_FALSE(on("/Civilian"));
    EXPECT_EQ(errorCount(), 0u) << errors();
}

TEST_F(GarbageTruckTest, ACivilianWithoutAWalkerIsNamed) {
    start(10);
    obj("/Civilian").removeComponent(obj("/Civilian").getComponent<MyWayPoint>());
    // A frame of zero length lets the removal take effect without moving the clock.
    engine->frame(0.0);
    // The call runs through guard so that the failure ends up among the reported errors, where the
    // missing component must be named.
    engine->guard(&truck(), "CivilianReturn", [&] { truck().CivilianReturn(); });
    EXPECT_NE(errors().find("GarbageTruck.civilian (no PathWalker) is not set"), std::string::npos)
        << errors();
}

}  // namespace
}  // namespace ct::test

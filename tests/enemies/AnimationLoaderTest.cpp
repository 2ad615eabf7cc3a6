/*
 * Checks which clip a ridden animal plays for a given throttle, and how its body, top speed and
 * run button follow. In the scene Ride carries the body and controller, Goat the clips, and Rider
 * the AnimationLoader that links them. Tests hold the Vertical axis, run fixed frames and read the
 * state back. run(), attacking() and Howl() take the choice of clip away from the throttle, the
 * first until idle() is called, the others for the length of their clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/AnimationLoader.h"
#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// The animal: a car body the joystick drives, its figure below with the five clips.
const char* kAnimal = R"({"objects": [
  {"name": "Ride", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "CarController", "canControl": true}],
   "children": [{"name": "Goat", "components": [{"type": "Animation", "playAutomatically": false, "clips": [
       {"name": "Horse_Walk", "length": 1}, {"name": "Horse_Run", "length": 0.6}, {"name": "Horse_Idle", "length": 2},
       {"name": "ramAttack", "wrap": "once", "length": 0.75}, {"name": "howl", "wrap": "once", "length": 2.75}]}]}]},
  {"name": "Rider", "components": [{"type": "AnimationLoader", "goat": "/Ride/Goat", "runbutton": "/RunBtn"}]},
  {"name": "RunBtn", "active": false}]})";

class AnimationLoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene(kAnimal);
    }
    void TearDown() override {
        // The held axis lives in the Input singleton, not in the scene, so without this it would
        // carry over into the next test.
        Input::get().releaseAxis("Vertical");
        EngineFixture::TearDown();
    }
    void throttle(float v) {
        // The axis stays at this value after the one frame, so later calls to frames() and
        // seconds() run with the same throttle.
        Input::get().holdAxis("Vertical", v);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(Engine::kFixedStep);
    }
    // Rounds to the nearest step; a plain cast would drop a whole frame whenever the division
    // lands just under an integer.
    void seconds(double s) { frames(static_cast<int>(std::lround(s / Engine::kFixedStep))); }
    // The helpers look their objects up on each call, so they hold no reference to a scene that a
    // later loadScene() replaces.
    AnimationLoader& rider() { return *obj("/Rider").getComponent<AnimationLoader>(); }
    Animation& anim() { return *obj("/Ride/Goat").getComponent<Animation>(); }
    std::string clip() { return anim().currentClip(); }
    float clipSpeed(const std::string& c) { return anim().state(c)->speed; }
    bool kinematic() { return obj("/Ride").getComponent<Rigidbody>()->isKinematic(); }
    float topSpeed() { return obj("/Ride").getComponent<CarController>()->topSpeed; }
    bool runButton() { return obj("/RunBtn").activeSelf(); }
};

TEST_F(AnimationLoaderTest, ThrottlePicksWalkBackwardsOrIdle) {
    // The order of the cases matters for the button: -0.02 follows a forward frame and finds it
    // shown, while -1 follows an idle frame and finds it hidden. A speed of -1 plays the walk in
    // reverse.
    struct Case {
        float v;
        const char* clip;
        float speed;
        bool kinematic;
        bool runButton;
    };
    // Forward starts at 0.1, backward already at -0.01.
    for (Case c :
         {Case{0.5f, "Horse_Walk", 1, false, true}, Case{0.05f, "Horse_Idle", 1, true, false},
          Case{0.1f, "Horse_Walk", 1, false, true}, Case{-0.02f, "Horse_Walk", -1, false, true},
          Case{0.0f, "Horse_Idle", 1, true, false}, Case{-1.0f, "Horse_Walk", -1, false, false},
          Case{-0.005f, "Horse_Idle", 1, true, false}, Case{1.0f, "Horse_Walk", 1, false, true}}) {
        throttle(c.v);
        EXPECT_EQ(clip(), c.clip) << c.v;
        // Only the walk changes its speed with direction, so the speed given in the idle rows is
        // not compared.
        if (std::string(c.clip) == "Horse_Walk") {
            EXPECT_EQ(clipSpeed("Horse_Walk"), c.speed) << c.v;
        }
        EXPECT_EQ(kinematic(), c.kinematic) << c.v;
        // Walking back leaves the button as the last forward or idle frame set it.
        EXPECT_EQ(runButton(), c.runButton) << c.v;
    }
}

TEST_F(AnimationLoaderTest, RunHoldsUntilIdleAndTheNextWalkSetsTheTopSpeedBack) {
    throttle(0.6f);
    EXPECT_EQ(topSpeed(), 50.0f);
    rider().run();
    // Letting go of the stick would normally bring idle and a kinematic body; after run() it
    // changes neither the clip nor the body.
    throttle(0.0f);
    EXPECT_EQ(clip(), "Horse_Run");
    EXPECT_EQ(clipSpeed("Horse_Run"), 1.5f);
    EXPECT_EQ(topSpeed(), 80.0f);
    EXPECT_FALSE(kinematic()) << "the throttle no longer holds the body";
    rider().idle();
    EXPECT_EQ(clip(), "Horse_Idle");
    EXPECT_EQ(topSpeed(), 80.0f) << "the top speed stays until a walk sets it";
    // Idle left the run's 80 in place, so it is this walk that brings the top speed back to 50.
    throttle(0.6f);
    EXPECT_EQ(clip(), "Horse_Walk");
    EXPECT_EQ(topSpeed(), 50.0f);
}

TEST_F(AnimationLoaderTest, RamAndHowlHoldTheThrottleOffForTheirLength) {
    // The method is held as a member pointer, so one loop covers both actions with their own clip
    // and length.
    struct Case {
        void (AnimationLoader::*start)();
        const char* clip;
        double length;
    };
    for (Case c : {Case{&AnimationLoader::attacking, "ramAttack", 0.75},
                   Case{&AnimationLoader::Howl, "howl", 2.75}}) {
        // Brings the animal back to idle first, since the pass before ended in a walk.
        throttle(0.0f);
        (rider().*c.start)();
        throttle(0.8f);
        EXPECT_EQ(clip(), c.clip);
        // The stick is held forward all along, so the walk must return as soon as the hold ends.
        // For the ram the checks fall about 0.1 s before and after 0.75 s, for the howl likewise
        // around 2.75 s.
        seconds(c.length - 0.1);
        EXPECT_EQ(clip(), c.clip) << "still " << c.clip;
        seconds(0.2);
        EXPECT_TRUE(rider().updateCheck);
        EXPECT_EQ(clip(), "Horse_Walk") << "after " << c.clip;
    }
    // The end of the clip frees the throttle but leaves these two flags raised; only
    // notAttacking() and notHowl() lower them.
    EXPECT_TRUE(rider().isAttacking);
    EXPECT_TRUE(rider().ishowling);
    rider().notAttacking();
    rider().notHowl();
    EXPECT_FALSE(rider().isAttacking);
    EXPECT_FALSE(rider().ishowling);
}

// The hero on foot walks with the same axis: a riderless animal must not
// take his steps for its own.
TEST_F(AnimationLoaderTest, ARiderlessAnimalStandsWhateverTheStick) {
    // Walking first proves that the stick works, so the idle seen below comes from the missing
    // rider.
    throttle(0.6f);
    ASSERT_EQ(clip(), "Horse_Walk");
    CarController& ride = *obj("/Ride").getComponent<CarController>();
    struct Case {
        bool canControl, enabled;
    };
    // Either sign alone is enough to count as riderless: control taken away, or the controller
    // switched off.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        ride.canControl = c.canControl;
        ride.setEnabled(c.enabled);
        // Both values would make a ridden animal walk, one forward and one in reverse.
        for (float v : {0.6f, -0.5f}) {
            throttle(v);
            EXPECT_EQ(clip(), "Horse_Idle") << v;
            EXPECT_TRUE(kinematic()) << v;
            EXPECT_FALSE(runButton()) << v;
        }
    }
    ride.canControl = true;
    ride.setEnabled(true);
    throttle(0.6f);
    EXPECT_EQ(clip(), "Horse_Walk") << "mounted again, the stick walks it";
}

TEST_F(AnimationLoaderTest, AFigureWithoutAnimationIsNamed) {
    // Goat exists here but carries no Animation, and the run button points at a real object, so
    // the message has to single out the goat.
    loadScene(
        R"({"objects": [{"name": "Ride", "components": [{"type": "Rigidbody"}, {"type": "CarController"}],
      "children": [{"name": "Goat"}]},
      {"name": "Rider", "components": [{"type": "AnimationLoader", "goat": "/Ride/Goat", "runbutton": "/Ride"}]}]})");
    frames(1);
    EXPECT_NE(errors().find("AnimationLoader.goat (no Animation) is not set"), std::string::npos)
        << errors();
}

}  // namespace
}  // namespace ct::test

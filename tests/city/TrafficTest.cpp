/*
 * Checks when traffic cars halt, resume, react to the player and run people over. Some tests call
 * the trigger and collision handlers directly, so that only the rule under test decides the
 * outcome; others place objects and let physics find the contact. A car's tag changes its part:
 * "Traffic" makes it halt for others, while "Player" marks it as the one being driven. Resumes are
 * delayed calls, so the tests look just before and just after they fall due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cameras/MyLookAt.h"
#include "city/TrafficFixture.h"
#include "enemies/DestroyGameObject.h"
#include "platform/physics/Collision.h"
#include "state/GameConstants.h"

namespace ct {
namespace {

using GC = GameConstants;

class TrafficTest : public test::TrafficFixture {};

// One step of a stop-and-resume story told to CarA.
struct Beat {
    // HaltedForCarA: the other car has stopped, and for CarA.
    enum Kind { Enter, Exit, Wait, Expect, SetOtherStopped, HaltedForCarA } kind;
    std::string who;  // "/Player" or "/CarB"
    double seconds = 0;
    bool driving = false;
};

// One row of the table: a name shown when it fails, extra Traffic fields for CarA, and the beats
// played in order.
struct StopCase {
    const char* name;
    std::string carExtra;
    std::vector<Beat> beats;
};

// Plays each story on a fresh street by calling CarA's handlers directly. The hero starts far off
// and CarB across the loop, so the Enter and Exit beats, not chance meetings, tell CarA who has
// come and gone.
TEST_F(TrafficTest, StopAndResumeRules) {
    using B = Beat;
    // The last field of a beat has two uses: for Expect it is whether CarA should be driving, and
    // for SetOtherStopped it is the value given to the other car's isStopped. Waits straddle the
    // delay under test: 4.9 s and then 0.2 s make 5.1 s, either side of a 5 s resume. In the last
    // row the exit is followed by waits of 2 s and 3.1 s, so the first exit's call comes due
    // although the player is back inside.
    const std::vector<StopCase> cases = {
        {"player in and out: drives on 5 s after he left",
         "",
         {{B::Enter, "/Player"},
          {B::Expect, "", 0, false},
          {B::Wait, "", 1},
          {B::Exit, "/Player"},
          {B::Wait, "", 4.9},
          {B::Expect, "", 0, false},
          {B::Wait, "", 0.2},
          {B::Expect, "", 0, true}}},
        {"a help car stays when he leaves",
         R"(, "isHelpCar": true)",
         {{B::Enter, "/Player"},
          {B::Exit, "/Player"},
          {B::Wait, "", 10},
          {B::Expect, "", 0, false}}},
        {"a stopped car halts a moving one, which drives on 3 s after it left moving",
         "",
         {{B::SetOtherStopped, "/CarB", 0, true},
          {B::Enter, "/CarB"},
          {B::Expect, "", 0, false},
          {B::SetOtherStopped, "/CarB", 0, false},
          {B::Exit, "/CarB"},
          {B::Wait, "", 2.9},
          {B::Expect, "", 0, false},
          {B::Wait, "", 0.2},
          {B::Expect, "", 0, true}}},
        {"a moving car coming in changes nothing",
         "",
         {{B::Enter, "/CarB"}, {B::Expect, "", 0, true}}},
        {"a car leaving while stopped schedules nothing",
         "",
         {{B::SetOtherStopped, "/CarB", 0, true},
          {B::Enter, "/CarB"},
          {B::Exit, "/CarB"},
          {B::Wait, "", 10},
          {B::Expect, "", 0, false}}},
        {"the other car stopped again when the call comes: no resume",
         "",
         {{B::SetOtherStopped, "/CarB", 0, true},
          {B::Enter, "/CarB"},
          {B::SetOtherStopped, "/CarB", 0, false},
          {B::Exit, "/CarB"},
          {B::SetOtherStopped, "/CarB", 0, true},
          {B::Wait, "", 4},
          {B::Expect, "", 0, false}}},
        {"a car halted for this one does not halt it back: both would wait for good",
         "",
         {{B::HaltedForCarA, "/CarB"}, {B::Enter, "/CarB"}, {B::Expect, "", 0, true}}},
        {"resumes are never cancelled: back inside, the car still drives off at 5 s",
         "",
         {{B::Enter, "/Player"},
          {B::Exit, "/Player"},
          {B::Wait, "", 2},
          {B::Enter, "/Player"},
          {B::Wait, "", 3.1},
          {B::Expect, "", 0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The game's constants are static and outlive a scene load, so they are put back before
        // each case; otherwise one story could change the next.
        GC::restoreProgramStart();
        street("", c.carExtra);
        // Taken after street(), since the previous case's car went with its scene.
        Traffic& a = traffic("/CarA");
        run(0.5);
        // Shows that the car was driving beforehand, so a later halt is the work of the beats.
        ASSERT_TRUE(driving("/CarA"));
        for (const auto& b : c.beats) {
            switch (b.kind) {
                case B::Enter:
                    a.onTriggerEnter(body(b.who));
                    break;
                case B::Exit:
                    a.onTriggerExit(body(b.who));
                    break;
                case B::Wait:
                    run(b.seconds);
                    break;
                case B::Expect:
                    EXPECT_EQ(driving("/CarA"), b.driving) << "at " << engine->time();
                    break;
                case B::SetOtherStopped:
                    traffic(b.who).isStopped = b.driving;
                    break;
                // Sets both halves of the state: the other car is stopped, and CarA is the object
                // it stopped for. With isStopped alone this would be the ordinary stopped car that
                // halts CarA.
                case B::HaltedForCarA:
                    traffic(b.who).isStopped = true;
                    traffic(b.who).otherObj = &obj("/CarA");
                    break;
            }
        }
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(TrafficTest, PlayerInTheVolumeHaltsTheCarShowsTheButtonAndMakesItKinematic) {
    street();
    GameObject& hero = obj("/Player");
    auto& rb = *obj("/CarA").getComponent<Rigidbody>();
    EXPECT_FALSE(rb.isKinematic());
    steps(25);  // CarA is 2.5 m along the road
    glm::vec3 at = obj("/CarA").transform().position();
    hero.transform().setPosition(at + glm::vec3(2.5f, 0, 0));  // beside the car, inside its volume
    steps(2);
    EXPECT_TRUE(traffic("/CarA").isStopped);
    EXPECT_EQ(traffic("/CarA").otherObj.get(), &hero);
    EXPECT_TRUE(obj("/UI/Enter").activeSelf());
    EXPECT_TRUE(rb.isKinematic());
    // Fifty steps are one second at the fixed step, in which a car still driving at 5 m/s would
    // have gone 5 m.
    steps(50);
    EXPECT_LT(glm::distance(obj("/CarA").transform().position(), at), 0.2f) << "the car stands";

    hero.transform().setPosition({100, 0, 100});
    steps(2);
    EXPECT_FALSE(obj("/UI/Enter").activeSelf());
    // The two steps above took 0.04 s, so this look comes about 4.84 s after he was moved away,
    // and the next at about 5.14 s, either side of the 5 s resume.
    run(4.8);
    EXPECT_FALSE(driving("/CarA"));
    run(0.3);
    EXPECT_TRUE(driving("/CarA"));
    EXPECT_TRUE(rb.isKinematic()) << "only a take-over makes it dynamic again";
    EXPECT_EQ(errors(), "");
}

TEST_F(TrafficTest, CarsReactOnlyWhileTaggedTraffic) {
    street();
    obj("/CarA").setTag("Player");
    Traffic& a = traffic("/CarA");
    a.onTriggerEnter(body("/Player"));
    EXPECT_FALSE(a.isStopped);
    // Raises the shared request to enter a car, so that the tag is what keeps enterCheck false
    // below.
    GC::enterCarCheck = true;
    a.onTriggerStay(body("/Player"));
    EXPECT_FALSE(a.enterCheck) << "the driven car claims nothing";

    // Back in traffic: stopped by the player, then re-tagged before its resume comes due.
    obj("/CarA").setTag("Traffic");
    // The resume is scheduled while the car is still traffic, and the tag changes before it falls
    // due. The car staying stopped after 5.5 s shows that the tag is read when the call comes, not
    // when it is made.
    a.onTriggerEnter(body("/Player"));
    a.onTriggerExit(body("/Player"));
    obj("/CarA").setTag("Player");
    run(5.5);
    EXPECT_TRUE(a.isStopped) << "a resume does nothing while the player drives it";
}

TEST_F(TrafficTest, AnythingTaggedPlayerCountsAsThePlayerIncludingHisCar) {
    street();
    obj("/CarB").setTag("Player");
    Traffic& a = traffic("/CarA");
    // CarB is not marked stopped, and a moving car would change nothing, so the halt comes from
    // its tag alone.
    a.onTriggerEnter(body("/CarB"));
    EXPECT_TRUE(a.isStopped);
    EXPECT_TRUE(obj("/UI/Enter").activeSelf());
    a.onTriggerExit(body("/CarB"));
    run(5.1);
    EXPECT_FALSE(a.isStopped);
}

TEST_F(TrafficTest, LevelCarPointsTheArrowAtItselfWhenItStarts) {
    street("", R"(, "isLevelCar": true)");
    // The scene aims the arrow at the loop, so finding CarA there means the car changed it during
    // the first frame.
    EXPECT_EQ(obj("/UI/Arrow").getComponent<MyLookAt>()->target.get(), &obj("/CarA"));
    EXPECT_EQ(errors(), "");
}

TEST_F(TrafficTest, RunningAWalkerOverKillsHimOnceEvenAtFullHealth) {
    street(R"(, {"name": "Walker", "tag": "Human", "position": [60, 0, 60], "components": [
                  {"type": "CapsuleCollider"}, {"type": "Animator"}, {"type": "NavMeshAgent"},
                  {"type": "DestroyGameObject", "cash": "/Walker/Cash", "myRoot": "/Walker"}],
                 "children": [{"name": "Cash", "active": false}]})");
    GameObject& walker = obj("/Walker");
    // Held by reference from the start, because the cash leaves its parent when the walker dies
    // and its old path no longer leads to it.
    GameObject& cash = obj("/Walker/Cash");
    auto& person = *walker.getComponent<DestroyGameObject>();
    Traffic& a = traffic("/CarA");
    // A contact made by hand, so the handler can be called an exact number of times without
    // physics adding its own.
    Collision hit;
    hit.gameObject = &walker;
    hit.collider = walker.getComponent<Collider>();

    a.onCollisionEnter(hit);
    EXPECT_FALSE(person.isDead) << "traffic does not run people over";

    obj("/CarA").setTag("Player");
    int before = GC::civilianDeadCount;
    // Two contacts with the same walker must count as one death. His health stays at 100, so
    // isDead and the raised count are the signs of the kill, not lost health.
    a.onCollisionEnter(hit);
    a.onCollisionEnter(hit);
    EXPECT_TRUE(person.isDead);
    EXPECT_EQ(person.currentHealth, 100);
    EXPECT_EQ(GC::civilianDeadCount, before + 1);
    EXPECT_TRUE(cash.activeSelf());
    EXPECT_EQ(cash.parent(), nullptr);

    // Somebody else in the way is no walker.
    walker.setTag("Untagged");
    // The walker loses his tag first, because the contact still carries his collider; with the tag
    // left on, the handler could still find a person through it.
    GameObject& post = engine->createObject("Post");
    hit.gameObject = &post;
    a.onCollisionEnter(hit);
    EXPECT_EQ(GC::civilianDeadCount, before + 1);
}

TEST_F(TrafficTest, TheDrivenCarRunsOverAWalkerItHits) {
    street(R"(, {"name": "Walker", "tag": "Human", "position": [200, 0, 12], "components": [
                  {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
                  {"type": "Animator"}, {"type": "NavMeshAgent"},
                  {"type": "DestroyGameObject", "cash": "/Walker/Cash", "myRoot": "/Walker"}],
                 "children": [{"name": "Cash", "active": false}]})");
    GameObject& car = obj("/CarA");
    auto& person = *obj("/Walker").getComponent<DestroyGameObject>();
    // The player's car, off its path and rolling at 10 m/s towards the walker.
    car.setTag("Player");
    // The follower is stopped and disabled so that it does not pull the car back to the loop; from
    // here on only the rigid body moves it.
    follower("/CarA").stop();
    follower("/CarA").setEnabled(false);
    car.transform().setPosition({200, 0, 0});
    // No rotation leaves the car facing along z, towards the walker at z = 12.
    car.transform().setRotation(glm::quat(1, 0, 0, 0));
    auto& rb = *car.getComponent<Rigidbody>();
    rb.setKinematic(false);
    steps(1);
    rb.setVelocity({0, 0, 10});
    int before = GC::civilianDeadCount;
    // The gap from the car's front at 2.25 to the near side of the walker's capsule at 11.6 is
    // 9.35 m, a little under one second at 10 m/s. Sixty steps are 1.2 s, which leaves time for
    // the car to go on pressing against him.
    steps(60);
    EXPECT_TRUE(person.isDead);
    EXPECT_EQ(person.currentHealth, 100) << "killed outright, not by blows";
    EXPECT_EQ(GC::civilianDeadCount, before + 1) << "however long the car pushes against him";
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

TEST_F(TrafficTest, ACarInItsLaneHoldsTrafficUntilItIsGoneAndNothingDrivesThroughIt) {
    // A car left standing in CarA's lane (no traffic script of its own, so the
    // halting rules never see it), then taken away.
    street(
        R"(, {"name": "Parked", "tag": "Vehicle", "position": [20, 0, 0], "rotation": [0, 90, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
        {"type": "CarController", "enabled": false}]})");
    GameObject& a = obj("/CarA");
    // At 5 m/s, 8 s would cover 40 m, twice the distance to the parked car, so a car that nothing
    // held would be well past it.
    engine->runSeconds(8.0);
    // Measured between the two centres along X, the direction of this side of the loop, so it is
    // larger than the space between the bumpers.
    const float gap = 20.0f - a.transform().position().x;
    EXPECT_GT(gap, 3.2f) << "stopped short of it, not inside it";
    EXPECT_LT(gap, 9.0f) << "drove up to it first";
    EXPECT_FALSE(traffic("/CarA").isStopped) << "a hold, not a halt other cars would read";
    const float held = a.transform().position().x;
    engine->runSeconds(2.0);
    // Two more seconds on the same spot show a steady hold, not a car still creeping forward.
    EXPECT_NEAR(a.transform().position().x, held, 0.05f);
    obj("/Parked").setActive(false);
    engine->runSeconds(1.0);
    // A second at full speed would be 5 m; asking for more than 2 m leaves room for a late or slow
    // start.
    EXPECT_GT(a.transform().position().x, held + 2.0f) << "drives on once the way is clear";
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct

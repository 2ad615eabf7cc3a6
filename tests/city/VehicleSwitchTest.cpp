/*
 * Puts the hero into cars and out again and checks what has changed hands after each wait. A press
 * raises the shared flag GC::enterCarCheck; a car he stands at answers by entering itself in
 * hub().activeCar, and the hub's delayed swap then moves tag, parents, cameras and controls. The
 * tests build the street, let triggers register with steps(), press through the hub or raise the
 * flag directly, and let the delays pass with run(). HijackTest does the same with a car whose
 * script sits on a child and switches by itself. The last test covers the levelling done by
 * StraightTraffic.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "city/TrafficFixture.h"
#include "platform/core/MathUtil.h"
#include "state/GameConstants.h"

namespace ct {
namespace {

using GC = GameConstants;

class VehicleSwitchTest : public test::TrafficFixture {
protected:
    // Puts the hero beside CarA, inside its volume, and lets the car halt for him.
    void walkUpToCarA() {
        // The car's position is read only after these steps, so the hero is placed beside where it
        // has got to, not where it started.
        steps(25);
        obj("/Player").transform().setPosition(obj("/CarA").transform().position() +
                                               glm::vec3(2.5f, 0, 0));
        steps(2);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(traffic("/CarA").isStopped);
    }
    // Holds once the hub's swap is complete, not merely after the claim: the hero is hidden and
    // parented to the car, and each camera and control set has changed over.
    void expectDriving(const std::string& car) {
        GameObject& c = obj(car);
        GameObject& hero = obj("/Player");
        EXPECT_EQ(c.tag(), "Player");
        EXPECT_FALSE(hero.activeSelf());
        EXPECT_EQ(hero.parent(), &c);
        EXPECT_FALSE(obj("/MainCam").activeSelf());
        EXPECT_FALSE(obj("/UI/PlayerControls").activeSelf());
        EXPECT_TRUE(obj("/CarCam").activeSelf());
        EXPECT_TRUE(obj("/UI/CarControls").activeSelf());
        EXPECT_EQ(obj("/CarCam").getComponent<CarCamera>()->target.get(), &c);
        EXPECT_FALSE(obj("/UI/Enter").activeSelf());
        EXPECT_TRUE(obj("/UI/Exit").activeSelf());
        EXPECT_EQ(obj("/Player/MapArrow").parent(), &c) << "the marker rides with the car";
        // Both traffic movers have to be off while the controller is on, or the path and the
        // driver would move the same car. The body also has to be non-kinematic to respond to
        // forces.
        EXPECT_FALSE(c.getComponent<StraightTraffic>()->enabled());
        EXPECT_FALSE(c.getComponent<SplineFollower>()->enabled());
        EXPECT_FALSE(c.getComponent<SplineFollower>()->isMoving());
        EXPECT_TRUE(c.getComponent<CarController>()->enabled());
        EXPECT_TRUE(c.getComponent<CarController>()->canControl);
        EXPECT_FALSE(c.getComponent<Rigidbody>()->isKinematic());
    }
};

// Two delays run from one press: the car claims after 1 s and the hub swaps after 2 s. The checks
// fall at 0.95, 1.05 and 2.05 s, close around each of them.
TEST_F(VehicleSwitchTest, PressInsideTheVolumeClaimsAfterOneSecondAndSwapsAtTwo) {
    street();
    walkUpToCarA();
    GameObject& car = obj("/CarA");
    hub().enterCarCheck();
    // The hub's method and the flag in GC share a name; the call raises the flag, and the claim
    // lowers it again.
    EXPECT_TRUE(GC::enterCarCheck);
    run(0.95);
    EXPECT_FALSE(hub().activeCar) << "the car answers after 1 s";
    EXPECT_TRUE(traffic("/CarA").enterCheck);
    run(0.1);
    EXPECT_EQ(hub().activeCar.get(), &car);
    EXPECT_FALSE(GC::enterCarCheck);
    EXPECT_FALSE(traffic("/CarA").enterCheck);
    EXPECT_TRUE(obj("/Player").activeSelf()) << "no swap before 2 s";
    run(1.0);
    expectDriving("/CarA");
    EXPECT_EQ(errors(), "");
}

// Both cars see the open request before either has claimed it, so both waits run out within the
// 1.05 s. The later claim overwrites activeCar, which the test shows in both orders.
TEST_F(VehicleSwitchTest, TwoCarsClaimingTheLastCallWins) {
    for (bool bFirst : {false, true}) {
        SCOPED_TRACE(bFirst ? "CarB asks first" : "CarA asks first");
        street();
        // Raised directly instead of through the hub, so only the claims are under test and no
        // swap is asked for.
        GC::enterCarCheck = true;
        Traffic& first = traffic(bFirst ? "/CarB" : "/CarA");
        Traffic& second = traffic(bFirst ? "/CarA" : "/CarB");
        first.onTriggerStay(body("/Player"));
        second.onTriggerStay(body("/Player"));
        run(1.05);
        EXPECT_EQ(hub().activeCar.get(), &second.gameObject());
        EXPECT_FALSE(GC::enterCarCheck);
    }
}

// The hub's swap comes due at 2 s with no car named: it logs an error and moves nothing. Only a
// claim lowers the flag, so the old press still counts when he reaches CarA, and no second press
// is made.
TEST_F(VehicleSwitchTest, APressAtNoCarLeavesTheRequestOpenForTheNextCar) {
    street();
    hub().enterCarCheck();
    run(2.1);
    EXPECT_NE(errors().find("GamePlayManager.activeCar is not set"), std::string::npos) << errors();
    EXPECT_TRUE(obj("/Player").activeSelf()) << "nothing was swapped";
    EXPECT_TRUE(GC::enterCarCheck);
    walkUpToCarA();
    run(1.1);
    EXPECT_EQ(hub().activeCar.get(), &obj("/CarA")) << "the next car he stands at claims it";
}

TEST_F(VehicleSwitchTest, GettingOutOfATiltedCarStandsTheHeroUprightFacingItsHeading) {
    street();
    walkUpToCarA();
    hub().enterCarCheck();
    run(2.1);
    GameObject& car = obj("/CarA");
    GameObject& hero = obj("/Player");
    // The hero's offset in the car's own frame: the inverse rotation takes the world difference
    // back. Multiplying by the new rotation further down must give his carried position if he
    // really hangs on the car.
    glm::vec3 offset = glm::inverse(car.transform().rotation()) *
                       (hero.transform().position() - car.transform().position());
    // The car ends up on a slope, leaning over.
    car.getComponent<Rigidbody>()->setKinematic(true);
    car.transform().setPosition({10, 0, 5});
    // The rightmost factor turns first: 25 degrees of roll, then 12 of pitch, then 70 of yaw. The
    // car's +z axis therefore still heads 70 degrees about the vertical.
    car.transform().setRotation(glm::quat(glm::radians(glm::vec3(0, 70, 0))) *
                                glm::quat(glm::radians(glm::vec3(12, 0, 0))) *
                                glm::quat(glm::radians(glm::vec3(0, 0, 25))));
    // Taken before the exit, because he must be set down at this same world position once he has
    // no parent.
    glm::vec3 carried = hero.transform().position();
    EXPECT_LT(
        glm::distance(carried, car.transform().position() + car.transform().rotation() * offset),
        1e-3f)
        << "he travels with the car at his offset";

    hub().exitCarCheck();
    // Getting out takes about 1 s: he is still hidden at 0.9 s and back at 1.1 s.
    run(0.9);
    EXPECT_FALSE(hero.activeSelf());
    run(0.2);
    EXPECT_TRUE(hero.activeSelf());
    EXPECT_EQ(hero.parent(), nullptr);
    EXPECT_LT(glm::distance(hero.transform().position(), carried), 1e-3f);
    glm::vec3 up = hero.transform().rotation() * glm::vec3(0, 1, 0);
    // The y part of his up axis is the cosine of his tilt, so 0.9999 allows less than one degree.
    EXPECT_GT(up.y, 0.9999f) << "upright";
    glm::vec3 fwd = hero.transform().forward();
    glm::vec3 carFwd = car.transform().forward();
    float heroYaw = glm::degrees(std::atan2(fwd.x, fwd.z));
    float carYaw = glm::degrees(std::atan2(carFwd.x, carFwd.z));
    // The turn about the vertical taken from the car's rotation: its heading
    // exactly when it only rolls, within a few degrees when it also pitches.
    EXPECT_NEAR(heroYaw, carYaw, 3.0f);

    EXPECT_EQ(car.tag(), "Traffic");
    EXPECT_TRUE(car.getComponent<CarController>()->enabled()) << "the controller stays on";
    // After an exit canControl, not the enabled state, tells whether the car is being driven.
    EXPECT_FALSE(car.getComponent<CarController>()->canControl);
    EXPECT_TRUE(obj("/MainCam").activeSelf());
    EXPECT_TRUE(obj("/UI/PlayerControls").activeSelf());
    EXPECT_FALSE(obj("/CarCam").activeSelf());
    EXPECT_FALSE(obj("/UI/CarControls").activeSelf());
    EXPECT_FALSE(obj("/UI/Exit").activeSelf());
    EXPECT_TRUE(obj("/UI/Enter").activeSelf())
        << "he stands in the car's volume, so the car offers it again";
    EXPECT_EQ(obj("/Player/MapArrow").parent(), &hero);
    EXPECT_EQ(hub().activeCar.get(), &car) << "activeCar is kept";
    EXPECT_EQ(errors(), "");
}

// The swap switched the path follower off and the exit does not bring it back, so a resume that
// comes due later must not send the car off.
TEST_F(VehicleSwitchTest, ALeftCarStandsAndCanBeTakenAgainOnlyThroughTheTrafficScripts) {
    street();
    walkUpToCarA();
    hub().enterCarCheck();
    run(2.1);
    hub().exitCarCheck();
    run(1.1);
    GameObject& car = obj("/CarA");
    glm::vec3 parked = car.transform().position();
    // He walks off; the car's resume comes due but it no longer follows its path.
    obj("/Player").transform().setPosition({100, 0, 100});
    // These steps let the volume notice that he has gone before the long wait begins.
    steps(2);
    run(6);
    EXPECT_FALSE(car.getComponent<SplineFollower>()->isMoving());
    EXPECT_LT(glm::distance(car.transform().position(), parked), 0.5f);

    // Back at it: the button comes up and a new press takes it over again.
    obj("/Player").transform().setPosition(car.transform().position() + glm::vec3(2.5f, 0, 0));
    steps(2);
    EXPECT_TRUE(obj("/UI/Enter").activeSelf());
    // activeCar still names this car from the first ride. Clearing it makes the second swap depend
    // on a new claim.
    hub().activeCar = nullptr;
    hub().enterCarCheck();
    run(2.1);
    expectDriving("/CarA");
}

// Street with one more car, Jack, whose trigger volume and script belong to the child Seat, so the
// script has to reach the car's own components through its parent.
class HijackTest : public test::TrafficFixture {
protected:
    // A HijackTraffic car whose script and volume sit on a child of the car.
    void hijackStreet(const std::string& more = "") {
        // The text is appended to a JSON list, so it opens with a comma, and whatever is passed in
        // more must do so too. Seat's volume is 6 wide, reaching 3 to each side, so a hero at x
        // 2.5 is inside it but clear of the body, which reaches 1.
        street(R"(, {"name": "Jack", "tag": "Traffic", "position": [0, 0, 20], "components": [
              {"type": "Rigidbody", "useGravity": false, "isKinematic": true},
              {"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
              {"type": "CarController", "enabled": false},
              {"type": "SplineFollower", "path": "/Loop", "speed": 5, "smooth": false},
              {"type": "StraightTraffic"}],
             "children": [{"name": "Seat", "components": [
                 {"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 10]},
                 {"type": "HijackTraffic", "gpm": "/Hub"}]},
               {"name": "Wheel", "components": [{"type": "AutoMover", "rotationSpeed": [360, 0, 0]}]}]})" +
               more);
    }
    HijackTraffic& jack() { return *obj("/Jack/Seat").getComponent<HijackTraffic>(); }
};

// A request made with the hero far off is not the car's, whatever its volume
// holds (a crate here, a car in the queue on the street): taking it put him
// in a car across the city. With him beside it, it claims once.
TEST_F(HijackTest, ClaimsOnlyForTheHeroBesideItOnceAndSwitchesItself) {
    hijackStreet(
        R"(, {"name": "Crate", "position": [0, 0, 21], "components": [{"type": "BoxCollider"}]})");
    GameObject& car = obj("/Jack");
    steps(2);
    // Raised without the hub, so no hub swap is pending and every change below is the car's own
    // doing.
    GC::enterCarCheck = true;
    steps(2);
    EXPECT_FALSE(jack().enterCheck) << "a crate in the volume is not the hero";
    // Longer than the 1 s a claim takes, so a wait wrongly started by the crate would show here.
    run(1.05);
    EXPECT_FALSE(hub().activeCar);
    EXPECT_TRUE(GC::enterCarCheck);
    obj("/Player").transform().setPosition({2.5f, 0, 20});
    steps(2);
    EXPECT_TRUE(jack().enterCheck);
    run(1.05);
    EXPECT_EQ(hub().activeCar.get(), &car);
    EXPECT_FALSE(GC::enterCarCheck);
    // The switch is already done at the claim, about 1 s after he is noticed, without the hub's 2
    // s.
    EXPECT_FALSE(car.getComponent<SplineFollower>()->enabled());
    EXPECT_TRUE(car.getComponent<CarController>()->canControl);
    EXPECT_FALSE(obj("/Player").activeSelf());
    EXPECT_EQ(obj("/Player").parent(), &obj("/Jack/Seat"))
        << "the hero sits in the script's object";
    EXPECT_FALSE(obj("/MainCam").activeSelf());
    EXPECT_TRUE(obj("/CarCam").activeSelf());
    EXPECT_EQ(obj("/CarCam").getComponent<CarCamera>()->target.get(), &car);
    EXPECT_TRUE(obj("/UI/Exit").activeSelf());
    EXPECT_TRUE(jack().enterCheck) << "never cleared";

    // A second request is never claimed by this car.
    hub().activeCar = nullptr;
    GC::enterCarCheck = true;
    // Twice the time the first claim needed; activeCar was emptied beforehand so that a new claim
    // would be seen.
    run(2);
    EXPECT_FALSE(hub().activeCar);
    EXPECT_TRUE(GC::enterCarCheck);
    EXPECT_EQ(errors(), "");
}

// The trigger handlers are called directly, so he need not be moved. The stop takes effect at
// once, while the resume waits about 5 s after he leaves: still halted at 4.9 s, moving again at
// 5.1 s.
TEST_F(HijackTest, HaltsForThePlayerLeavingItsBodyAloneAndLogsTheTags) {
    hijackStreet();
    GameObject& car = obj("/Jack");
    // The follower has to be under way first, so that the pause and the later resume act on a
    // moving car.
    car.getComponent<SplineFollower>()->startMove();
    jack().onTriggerEnter(body("/Player"));
    EXPECT_TRUE(jack().isStopped);
    EXPECT_TRUE(car.getComponent<SplineFollower>()->isPaused());
    EXPECT_FALSE(obj("/Jack/Wheel").getComponent<AutoMover>()->enabled());
    EXPECT_TRUE(obj("/UI/Enter").activeSelf());
    EXPECT_TRUE(car.getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(engine->log().contains("OnTriggerEnter Other: Player"));
    jack().onTriggerExit(body("/Player"));
    EXPECT_TRUE(engine->log().contains("OnTriggerExit Other: Player"));
    run(4.9);
    EXPECT_TRUE(jack().isStopped);
    run(0.2);
    EXPECT_FALSE(jack().isStopped);
    EXPECT_FALSE(car.getComponent<SplineFollower>()->isPaused());
    EXPECT_TRUE(obj("/Jack/Wheel").getComponent<AutoMover>()->enabled());
}

// Two switches follow one press: the car's own at about 1 s, which seats the hero under Seat, then
// the hub's at 2 s, which moves him to the car itself and tags it. Running 2.1 s covers both.
TEST_F(HijackTest, TheHubSwapFinishesAHijackAndTagsTheCar) {
    hijackStreet();
    GameObject& car = obj("/Jack");
    obj("/Player").transform().setPosition({2.5f, 0, 20});
    steps(2);
    hub().enterCarCheck();
    run(2.1);
    EXPECT_EQ(car.tag(), "Player")
        << "a car without Traffic is no level car, but the swap completes";
    EXPECT_EQ(obj("/Player").parent(), &car);
    EXPECT_EQ(obj("/Player/MapArrow").parent(), &car);
    EXPECT_EQ(errors(), "");
}

class StraightTrafficTest : public test::EngineFixture {};

TEST_F(StraightTrafficTest, KeepsPitchAndYawAndDropsRoll) {
    GameObject& car = engine->createObject("Car");
    auto& s = car.addComponent<StraightTraffic>();
    car.transform().setLocalEulerAngles({10, 40, 30});
    // Called directly, so exactly one correction is applied to the angles set above.
    s.update();
    glm::vec3 got = car.transform().localEulerAngles();
    EXPECT_NEAR(got.x, 10, 1e-3);
    EXPECT_NEAR(got.y, 40, 1e-3);
    EXPECT_NEAR(got.z, 0, 1e-3);
}

}  // namespace
}  // namespace ct

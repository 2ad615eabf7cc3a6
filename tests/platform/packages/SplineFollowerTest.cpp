/*
 * Moves a car along a square of waypoints and checks where it is after a given time. Most tests
 * load the road, run frames of 0.1 s and compare the position with speed times elapsed time
 * measured along the path. Pausing, stopping, disabling and a zero time scale each have to hold
 * the car and let it go on without a jump. The later tests change the waypoints after loading and
 * expect the path length to follow, and the last one covers a follower without a path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/packages/SplineFollower.h"
#include "support/EngineFixture.h"
#include "support/ExpectNear.h"

namespace ct {
namespace {

using test::expectNear;

class SplineFollowerTest : public test::EngineFixture {
protected:
    // A 10 m square of road, corners as children of /Road; the car starts at the first.
    void road(const std::string& extra = "", bool smooth = false) {
        // extra is added after the value of smooth, so it has to begin with a comma. With no
        // loopType given the path is closed, and its length includes the side from D back to A.
        loadScene(std::string(R"({"objects": [
            {"name": "Road", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [10, 0, 0]},
                                          {"name": "C", "position": [10, 0, 10]}, {"name": "D", "position": [0, 0, 10]}]},
            {"name": "Car", "components": [{"type": "SplineFollower", "path": "/Road", "speed": 5,
                                            "moveOnStart": true, "smooth": )") +
                  (smooth ? "true" : "false") + extra + "}]}]}");
    }
    SplineFollower& follower() { return *obj("/Car").getComponent<SplineFollower>(); }
    glm::vec3 pos() { return obj("/Car").transform().position(); }
    void run(double seconds) {
        // Rounding to whole frames of 0.1 s avoids losing one when the product falls just below an
        // integer.
        for (long i = 0, n = std::lround(seconds * 10); i < n; ++i) engine->frame(0.1);
    }
};

TEST_F(SplineFollowerTest, DrivesAClosedLoopAtItsSpeedFacingTheWay) {
    road();
    EXPECT_FLOAT_EQ(follower().pathLength(), 40.0f);
    run(1.0);
    expectNear(pos(), {5, 0, 0});
    expectNear(obj("/Car").transform().forward(), {1, 0, 0});
    run(2.0);
    // Three seconds make 15 m: the 10 m side to B, then 5 m towards C.
    expectNear(pos(), {10, 0, 5});
    expectNear(obj("/Car").transform().forward(), {0, 0, 1});
    // Once round (8 s) and on into the next lap.
    run(6.0);
    // Nine seconds make 45 m, which is one lap of 40 and 5 m more.
    expectNear(pos(), {5, 0, 0});
    EXPECT_TRUE(follower().isMoving());
}

TEST_F(SplineFollowerTest, PauseHoldsUntilResumedOrForItsLength) {
    road();
    run(1.0);
    // A length of 0 means a pause without an end, lasting until resume().
    follower().pause(0);
    run(3.0);
    expectNear(pos(), {5, 0, 0});
    EXPECT_TRUE(follower().isPaused());
    follower().resume();
    run(1.0);
    expectNear(pos(), {10, 0, 0});

    // A timed pause ends by itself after its length of game time.
    follower().pause(1.0f);
    run(0.5);
    expectNear(pos(), {10, 0, 0});
    run(1.0);
    EXPECT_FALSE(follower().isPaused());
    // Of the last second, half uses up the rest of the pause and half is driven: 0.5 s at 5 m/s is
    // 2.5 m past B.
    expectNear(pos(), {10, 0, 2.5f});

    // Paused game time holds everything.
    engine->setTimeScale(0);
    run(2.0);
    expectNear(pos(), {10, 0, 2.5f});
}

TEST_F(SplineFollowerTest, SpeedChangesStopAndRestartWithoutAJump) {
    road();
    follower().changeSpeed(10.0f);
    run(1.0);
    expectNear(pos(), {10, 0, 0});
    follower().stop();
    run(1.0);
    expectNear(pos(), {10, 0, 0});
    EXPECT_FALSE(follower().isMoving());
    // Resume after a stop does not start it again; start does, from where it stands.
    follower().resume();
    run(0.5);
    expectNear(pos(), {10, 0, 0});
    follower().startMove();
    run(0.5);
    // The changed speed of 10 survives the stop, so half a second covers 5 m.
    expectNear(pos(), {10, 0, 5});
    // Disabled: it stays put; enabled again it carries on.
    follower().setEnabled(false);
    run(1.0);
    expectNear(pos(), {10, 0, 5});
    follower().setEnabled(true);
    run(0.5);
    expectNear(pos(), {10, 0, 10});
}

TEST_F(SplineFollowerTest, OpenAndPingPongPathsEnd) {
    road(R"(, "loopType": 0)");
    run(7.0);  // 30 m of open path
    // The car could have driven 35 m, but the open path ends at D after 30 m, and there it stops.
    expectNear(pos(), {0, 0, 10});
    EXPECT_FALSE(follower().isMoving());

    road(R"(, "loopType": 2)");
    run(7.0);  // to the end, then 5 m back
    expectNear(pos(), {5, 0, 10});
    // On the way back from D to C the car faces its new direction of travel, +X.
    expectNear(obj("/Car").transform().forward(), {1, 0, 0});
}

TEST_F(SplineFollowerTest, SmoothPathPassesThroughEveryWaypoint) {
    road("", true);
    SplineFollower& f = follower();
    const glm::vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    const float total = f.pathLength();
    EXPECT_GT(total, 30.0f);
    for (auto c : corners) {
        float best = 1e9f;
        // Samples the curve every 0.02 m and keeps the closest distance to the corner. The step
        // has to stay well below the 0.05 limit, or a curve through the corner could still fail.
        for (float d = 0; d <= total; d += 0.02f)
            best = std::min(best, glm::distance(f.pointAt(d), c));
        EXPECT_LT(best, 0.05f);
    }
}

TEST_F(SplineFollowerTest, MovedWaypointsReshapeThePath) {
    road();
    EXPECT_FLOAT_EQ(follower().pathLength(), 40.0f);
    obj("/Road/B").transform().setPosition({20, 0, 0});
    obj("/Road/C").transform().setPosition({20, 0, 10});
    // No frame runs between the moves and this query, so the length has to be brought up to date
    // when asked for: 20 + 10 + 20 + 10 = 60.
    EXPECT_FLOAT_EQ(follower().pathLength(), 60.0f);
    // Moving the whole path moves every point with it.
    obj("/Road").transform().setPosition({0, 5, 0});
    EXPECT_EQ(follower().pointAt(0.0f), glm::vec3(0, 5, 0));
}

// The path keeps up with its waypoints however they change, given by the
// path's children or listed one by one.
TEST_F(SplineFollowerTest, PathKeepsUpWithItsWaypoints) {
    // Each case changes the road in one way and gives the length expected afterwards. The lambdas
    // look objects up when called, so the table can be built before a scene is loaded.
    struct Case {
        const char* what;
        const char* fields;
        std::function<void(Engine&)> change;
        float length;
    } cases[] = {
        {"a corner moved", "",
         [this](Engine&) {
             // B to C becomes a diagonal of 10 * sqrt(2) and C to D grows to 20, while the other
             // two sides stay at 10.
             obj("/Road/C").transform().setPosition({20, 0, 10});
         },
         40 + 10 * std::sqrt(2.0f)},
        {"the path moved and turned", "",
         [this](Engine&) {
             obj("/Road").transform().setPosition({3, 0, 3});
             obj("/Road").transform().setEulerAngles({0, 90, 0});
         },
         40},
        {"a corner destroyed", "",
         [this](Engine& e) {
             e.destroy(&obj("/Road/C"));
             // A frame of zero length lets the engine pass the destroyed object without moving the
             // car.
             e.frame(0.0);
         },
         20 + 10 * std::sqrt(2.0f)},
        {"a corner taken off the path", "", [this](Engine&) { obj("/Road/C").setParent(nullptr); },
         20 + 10 * std::sqrt(2.0f)},
        {"a corner added", "",
         [this](Engine& e) {
             GameObject& extra = e.createObject("E");
             extra.setParent(&obj("/Road"), false);
             // The new child comes last, so the path runs 10 m on from D to it and then 20 m back
             // to A.
             extra.transform().setLocalPosition({0, 0, 20});
         },
         60},
        {"another road of as many corners given", "",
         [this](Engine& e) {
             GameObject& other = e.createObject("Other");
             for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(20, 0, 0), glm::vec3(20, 0, 20),
                                  glm::vec3(0, 0, 20)}) {
                 GameObject& corner = e.createObject("Corner");
                 corner.setParent(&other, false);
                 corner.transform().setLocalPosition(at);
             }
             // The new road also has four corners, so comparing the number of waypoints would not
             // reveal the change.
             follower().path = &other;
         },
         80},
        {"the listed waypoints dropped for the path",
         R"(, "waypoints": ["/Road/A", "/Road/B", "/Road/C"])",
         [this](Engine&) { follower().waypoints.clear(); }, 40},
        {"a listed waypoint moved", R"(, "waypoints": ["/Road/A", "/Road/B", "/Road/C"])",
         [this](Engine&) {
             // The three listed points form a closed triangle: A to B is 10 * sqrt(5), B to C is
             // 10, and C back to A is 10 * sqrt(2).
             obj("/Road/B").transform().setPosition({10, 0, 20});
         },
         10 * std::sqrt(5.0f) + 10 + 10 * std::sqrt(2.0f)},
        {"a listed waypoint destroyed", R"(, "waypoints": ["/Road/A", "/Road/B", "/Road/C"])",
         [this](Engine& e) {
             // Two points remain, still a valid closed path: from A to C and back again.
             e.destroy(&obj("/Road/B"));
             e.frame(0.0);
         },
         20 * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        road(c.fields);
        run(0.5);
        // The result is not needed. The call makes the follower work out the old path first, so
        // the check after the change would catch a stale length.
        follower().pathLength();
        c.change(*engine);
        EXPECT_NEAR(follower().pathLength(), c.length, 1e-3f);
        run(0.5);  // and it drives on along the new path
        EXPECT_NEAR(follower().pathLength(), c.length, 1e-3f);
    }
}

// A follower gone before its road leaves nothing behind on the waypoints.
TEST_F(SplineFollowerTest, WaypointsOutliveTheirFollower) {
    road();
    run(0.5);
    engine->destroy(&obj("/Car"));
    engine->frame(0.0);
    // Moves both a waypoint and its parent after the car is gone, since either could still notify
    // a follower that no longer exists.
    obj("/Road/B").transform().setPosition({20, 0, 0});
    obj("/Road").transform().setPosition({0, 5, 0});
    engine->frame(0.1);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(SplineFollowerTest, MissingPathIsReportedOnce) {
    loadScene(
        R"({"objects": [{"name": "Car", "components": [{"type": "SplineFollower", "moveOnStart": true}]}]})");
    run(1.0);
    // Ten frames have run, so a count of 1 shows that the error is not repeated each frame.
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(
        engine->log().contains("SplineFollower on '/Car': the path needs at least two waypoints"));
    EXPECT_FALSE(follower().isMoving());
}

}  // namespace
}  // namespace ct

/*
 * Walks a figure along three points on a line and checks which point index it heads for when going
 * forward, in reverse, at random or held still. Each test builds its scene with walker(), lets
 * engine time pass, often through targets(), and then reads num, go and the position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "city/MyWayPoint.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class MyWayPointTest : public test::EngineFixture {
protected:
    // Three points 10 m apart along X; the walker starts between the first two.
    MyWayPoint& walker(const std::string& fields) {
        // The text in fields is spliced in straight after the speed value, so it must be empty or
        // begin with a comma.
        loadScene(R"({"objects": [
            {"name": "Path", "children": [{"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [10, 0, 0]},
                                          {"name": "P2", "position": [20, 0, 0]}]},
            {"name": "Walker", "position": [5, 0, 0], "components": [
              {"type": "MyWayPoint", "path": "/Path", "minDistance": 0.5, "speed": 4)" +
                  fields + "}]}]}");
        engine->frame(0.0);
        return *obj("/Walker").getComponent<MyWayPoint>();
    }
    // The indices walked to, each time the target changes, over some seconds.
    std::vector<int> targets(MyWayPoint& w, double seconds) {
        // Starts with the current index, so a walker that never changes target still yields one
        // entry; sampling is once per frame.
        std::vector<int> seen{w.num};
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine->frame(1.0 / 60.0);
            if (w.num != seen.back()) seen.push_back(w.num);
        }
        return seen;
    }
};

TEST_F(MyWayPointTest, ForwardWalkStopsAtTheLastPointWithTheIndexBackAtZero) {
    MyWayPoint& w = walker("");
    EXPECT_EQ(w.num, 0);
    EXPECT_EQ(targets(w, 12), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_FALSE(w.go);
    glm::vec3 p = obj("/Walker").transform().position();
    EXPECT_NEAR(p.x, 20, 0.6);
    engine->runSeconds(2);
    EXPECT_EQ(obj("/Walker").transform().position(), p) << "idle";

    // Set off again: back to point 0.
    w.go = true;
    engine->runSeconds(1);
    EXPECT_LT(obj("/Walker").transform().position().x, p.x - 3);
}

TEST_F(MyWayPointTest, ReverseWalkStartsAtTheLastPointAndLoopsForEver) {
    MyWayPoint& w = walker(R"(, "reverse": true)");
    EXPECT_EQ(w.num, 2);
    // The first leg is 15 m, about 3.75 s at 4 m/s; two 10 m legs and a 20 m return then repeat,
    // so 20 s holds six changes and the seventh falls later.
    EXPECT_EQ(targets(w, 20), (std::vector<int>{2, 1, 0, 2, 1, 0, 2}));
    EXPECT_TRUE(w.go);
}

TEST_F(MyWayPointTest, RandomWalkPicksAmongTheWaypointsOnly) {
    MyWayPoint& w = walker(R"(, "rand": true, "waypoints": ["/Path/P0", "/Path/P1"])");
    auto seen = targets(w, 40);
    for (int n : seen) EXPECT_LT(n, 2);
    EXPECT_GT(seen.size(), 2u);
}

TEST_F(MyWayPointTest, AClearedGoHoldsTheWalker) {
    MyWayPoint& w = walker(R"(, "go": false)");
    engine->runSeconds(1);
    EXPECT_EQ(obj("/Walker").transform().position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(w.num, 0);
}

}  // namespace
}  // namespace ct

/*
 * Drives a runner along a 100 m spline and checks how the global alert sets it off and how death
 * holds it in place. The alert's answer depends on the active level, so a table gives the expected
 * start, speed and debug line for each level tried. The debug log serves as a counter, since a
 * line appears each time the runner answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/EnemyScript.h"
#include "platform/anim/Animator.h"
#include "platform/packages/SplineFollower.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

class EnemyScriptTest : public test::RunStateFixture {
protected:
    void build() {
        loadScene(R"({"objects": [
            {"name": "Route", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [100, 0, 0]}]},
            {"name": "Runner", "components": [{"type": "Animator"},
                {"type": "SplineFollower", "path": "/Route", "speed": 1.5, "loopType": 0, "smooth": false},
                {"type": "EnemyScript"}]}]})");
        engine->frame(0.0);
    }
    EnemyScript& runner() { return *obj("/Runner").getComponent<EnemyScript>(); }
    SplineFollower& path() { return *obj("/Runner").getComponent<SplineFollower>(); }
    bool running() { return obj("/Runner").getComponent<Animator>()->getBool("isRun"); }
    // Keeps only the debug lines "1" and "2", the two answers a runner can log here, so that other
    // output does not upset the comparison.
    std::vector<std::string> debugLines() {
        std::vector<std::string> out;
        for (auto& l : engine->log().lines())
            if (l.level == LogLine::Level::Debug && (l.text == "1" || l.text == "2"))
                out.push_back(l.text);
        return out;
    }
};

// What one level should show a second after the alert. The route is built with speed 1.5, so a row
// with 3.0 means that the alert doubled it.
struct AlertCase {
    int level;
    bool starts;  // set off by the alert
    float speed;
    const char* line;
};

TEST_F(EnemyScriptTest, TheAlertStartsTheRunnerOncePerLevelRule) {
    // Levels 2 and 9 take the faster speed and the run animation but do not set the follower
    // moving, which is why starts and speed are separate columns.
    const std::vector<AlertCase> cases = {
        {6, true, 3.0f, "1"}, {3, true, 1.5f, "2"},  {2, false, 3.0f, "1"},
        {1, true, 1.5f, "2"}, {9, false, 3.0f, "1"}, {8, true, 1.5f, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The globals are reset before the level is set, as the alert raised by the previous case
        // must be down again for the check that nothing moves without one.
        GC::restoreProgramStart();
        GC::activeLevel = c.level;
        build();
        engine->log().clear();
        engine->runSeconds(1);
        EXPECT_FALSE(path().isMoving()) << "no alert, no run";
        GC::isAlert = true;
        engine->runSeconds(1);
        EXPECT_EQ(path().isMoving(), c.starts);
        EXPECT_FLOAT_EQ(path().speed, c.speed);
        EXPECT_TRUE(running());
        EXPECT_TRUE(runner().alertCheck);
        EXPECT_EQ(debugLines(), std::vector<std::string>{c.line}) << "answered once";
    }
}

TEST_F(EnemyScriptTest, DeathCountsEveryCallAndHoldsTheRunner) {
    build();
    runner().startRunning();
    engine->runSeconds(0.5);
    ASSERT_TRUE(path().isMoving());
    for (int i = 0; i < 3; ++i) runner().Death();
    EXPECT_EQ(GC::enemyDeadCount, 3);
    EXPECT_TRUE(obj("/Runner").getComponent<Animator>()->getBool("isDead"));
    engine->frame();
    EXPECT_FALSE(path().isMoving());
    // A restart from outside is undone by the next frame, so the stop does not depend on the
    // moment of death alone.
    path().startMove();
    engine->frame();
    EXPECT_FALSE(path().isMoving()) << "held stopped every frame";
    engine->log().clear();
    runner().startRunning();
    EXPECT_TRUE(debugLines().empty()) << "a dead runner does not start";
}

}  // namespace
}  // namespace ct

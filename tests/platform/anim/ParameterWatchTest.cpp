/*
 * Loads two animators and a watch on their "isDead" bool, then reads from the active state of
 * /Done whether the watch has made its call. build() has to come first, because set() and done()
 * look up objects by path in the scene it loads.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/ParameterWatch.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// Two people and a watch on both; the watch's call shows a flag object.
class ParameterWatchTest : public test::EngineFixture {
protected:
    void build(float hold, bool once) {
        loadScene(R"({"objects": [
            {"name": "A", "components": [{"type": "Animator"}]},
            {"name": "B", "components": [{"type": "Animator"}]},
            {"name": "Done", "active": false},
            {"name": "Watch", "components": [{"type": "ParameterWatch", "animators": ["/A", "/B"],
              "parameter": "isDead", "holdTime": )" +
                  std::to_string(hold) + R"(, "once": )" + (once ? "true" : "false") + R"(,
              "onAllSet": [{"target": "/Done", "method": "setActive", "arg": true}]}]}]})");
        engine->frame();
    }
    void set(const char* who, bool v) { obj(who).getComponent<Animator>()->setBool("isDead", v); }
    bool done() { return obj("/Done").activeSelf(); }
};

TEST_F(ParameterWatchTest, FiresOnlyWhenEveryOneIsSetAndAGoneOneCounts) {
    build(0.0f, true);
    set("/A", true);
    engine->runFrames(3);
    EXPECT_FALSE(done()) << "one of two is not all";
    engine->destroy(&obj("/B"));
    engine->runFrames(2);
    EXPECT_TRUE(done()) << "a body that has gone counts as down";
}

TEST_F(ParameterWatchTest, WaitsTheHoldTimeAndReArmsWhenNotOnce) {
    build(1.0f, false);
    set("/A", true);
    set("/B", true);
    // The two runs add up to 1.1 s, so the check in between falls before the 1.0 s hold is over
    // and the last one after it.
    engine->runSeconds(0.9);
    EXPECT_FALSE(done());
    engine->runSeconds(0.2);
    EXPECT_TRUE(done());
    // Hiding the flag by hand makes a second call visible, since the call can only show it.
    obj("/Done").setActive(false);
    engine->runSeconds(2.0);
    EXPECT_FALSE(done()) << "held on: fires once per spell";
    set("/A", false);
    // This frame lets the watch run while the condition is broken, before the bool is set again.
    engine->frame();
    set("/A", true);
    engine->runSeconds(1.1);
    EXPECT_TRUE(done()) << "re-armed after the condition broke";
}

}  // namespace
}  // namespace ct

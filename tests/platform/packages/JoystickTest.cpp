/*
 * Drives an on-screen joystick with simulated pointer events and checks the axes it produces. The
 * scene holds a pad with axes named Steer and Throttle, and a button overlapping its corner. Tests
 * feed Input a press, a move or a release, run a frame so that the stick picks it up, then compare
 * the stick's own fields with the named axes in Input, which have to agree. Other tests cover an
 * axis held through Input, the order of stick and physics step within a frame, and hiding the pad
 * in mid-drag.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/packages/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// A pad of 200x200 pixels whose centre is at (150, 150), and a button over
// its top right corner.
class JoystickTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
          {"name": "Pad", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "sizeDelta": [200, 200], "anchoredPosition": [50, 50]},
            {"type": "Image"},
            {"type": "Joystick", "horizontalAxisName": "Steer", "verticalAxisName": "Throttle"}]},
          {"name": "Horn", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "sizeDelta": [40, 40], "anchoredPosition": [210, 210]},
            {"type": "Button"}]}]}]})");
        UiSystem::get().setWindowSize({1000, 500});
    }
    Joystick& stick() { return *obj("/Hud/Pad").getComponent<Joystick>(); }
    Input& in() { return Input::get(); }
    void expectAxes(float h, float v) {
        EXPECT_NEAR(stick().horizontal, h, 1e-3);
        EXPECT_NEAR(stick().vertical, v, 1e-3);
        EXPECT_NEAR(in().getAxis("Steer"), h, 1e-3);
        EXPECT_NEAR(in().getAxis("Throttle"), v, 1e-3);
    }
};

// A press on the exact centre starts a drag but leaves both axes at 0, so dragging() is what tells
// it from an idle stick.
TEST_F(JoystickTest, DragGivesAxesInsideTheUnitCircle) {
    in().pointerDown(100, 0, {150, 150});
    engine->frame();
    EXPECT_TRUE(stick().dragging());
    expectAxes(0, 0);
    struct Case {
        glm::vec2 at;
        float h, v;
    };
    // Expected values are the offset from the centre divided by the 100 pixel half-width, so {150,
    // 100} gives -50 / 100 = -0.5. Beyond the rim the direction is kept and the length cut to 1:
    // {400, 400} is (2.5, 2.5), which becomes (0.7071, 0.7071).
    const Case cases[] = {
        {{250, 150}, 1, 0}, {{150, 100}, 0, -0.5f},         {{200, 200}, 0.5f, 0.5f},
        {{450, 150}, 1, 0}, {{400, 400}, 0.7071f, 0.7071f}, {{50, 150}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        in().pointerMove(100, c.at);
        engine->frame();
        expectAxes(c.h, c.v);
    }
    in().pointerUp(100, {50, 150});
    engine->frame();
    EXPECT_FALSE(stick().dragging());
    expectAxes(0, 0);
}

TEST_F(JoystickTest, TouchesThatStartElsewhereDoNotDrag) {
    for (glm::vec2 at : {glm::vec2{600, 300}, glm::vec2{220, 220}}) {  // off the pad; on the button
        // The later move lands on the pad's edge, where a real drag would read 1, so the zeros
        // show that the press position decides.
        in().pointerDown(100, 0, at);
        in().pointerMove(100, {250, 150});
        engine->frame();
        EXPECT_FALSE(stick().dragging());
        expectAxes(0, 0);
        in().pointerUp(100, {250, 150});
        engine->frame();
    }
}

TEST_F(JoystickTest, ConsoleHoldFeedsTheSameAxesAndWinsOverTheDrag) {
    in().holdAxis("Throttle", -1.0f);
    in().pointerDown(100, 0, {150, 250});
    engine->frame();
    EXPECT_NEAR(stick().vertical, -1.0f, 1e-4);
    EXPECT_NEAR(stick().Vertical(), -1.0f, 1e-4);
    in().releaseAxis("Throttle");
    engine->frame();
    EXPECT_NEAR(stick().vertical, 1.0f, 1e-4);
}

// A car's physics step reading the throttle.
class ThrottleReader : public Component {
public:
    std::vector<float> seen;
    static void reflect(TypeBuilder<ThrottleReader>&) {}
    void fixedUpdate() override { seen.push_back(Input::get().getAxis("Throttle")); }
};

// The press comes after one full frame, so the last recorded value is 1 only if the stick updates
// its axis before fixedUpdate runs in that same frame.
TEST_F(JoystickTest, PhysicsStepsSeeThisFramesStick) {
    types().add<ThrottleReader>("ThrottleReader");
    auto& reader = engine->createObject("Car").addComponent<ThrottleReader>();
    engine->frame(0.02);
    in().pointerDown(100, 0, {150, 250});
    engine->frame(0.02);
    ASSERT_FALSE(reader.seen.empty());
    EXPECT_NEAR(reader.seen.back(), 1.0f, 1e-4);
}

TEST_F(JoystickTest, HidingThePadLetsGo) {
    in().pointerDown(100, 0, {250, 150});
    engine->frame();
    expectAxes(1, 0);
    // No frame runs after this, so the axis has to drop to 0 during the deactivation itself, or a
    // held value would stay behind.
    obj("/Hud").setActive(false);
    EXPECT_FLOAT_EQ(in().getAxis("Steer"), 0.0f);
    EXPECT_FALSE(stick().dragging());
}

}  // namespace
}  // namespace ct

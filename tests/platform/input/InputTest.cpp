/*
 * Feeds key, pointer, scroll and axis input to the shared Input object and checks what it reports
 * after engine frames. Fed input is taken up by the next frame: down and up marks and mouse
 * movement last for that one frame, while held keys, buttons and axes stay until released. So a
 * test feeds, runs a frame and then reads.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class InputTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->emptyScene();
    }
    // Fetched at each use, because the axes test replaces the engine for its cases.
    Input& in() { return Input::get(); }
};

TEST_F(InputTest, TappedKeyShowsAsReleasedForExactlyTheNextFrame) {
    in().tapKey("Escape");
    EXPECT_FALSE(in().getKeyUp("escape")) << "fed input waits for the next frame";
    engine->frame();
    EXPECT_TRUE(in().getKeyUp("escape"));
    // Down and up both fell between two frames, so both marks show while the key does not count as
    // held. Names match whatever their case.
    EXPECT_TRUE(in().getKeyDown("escape"));
    EXPECT_FALSE(in().getKey("escape"));
    engine->frame();
    EXPECT_FALSE(in().getKeyUp("escape"));
    EXPECT_FALSE(in().getKeyDown("escape"));
}

TEST_F(InputTest, HeldKeyGoesDownOnceAndUpOnce) {
    in().keyDown("up arrow");
    engine->frame();
    EXPECT_TRUE(in().getKeyDown("up"));
    EXPECT_TRUE(in().getKey("up"));
    in().keyDown("up");  // auto-repeat from the window
    engine->frame();
    EXPECT_FALSE(in().getKeyDown("up"));
    EXPECT_TRUE(in().getKey("up"));
    in().keyUp("UP");
    engine->frame();
    EXPECT_TRUE(in().getKeyUp("up"));
    EXPECT_FALSE(in().getKey("up"));
    in().keyUp("up");  // a second release of a key that is not held
    engine->frame();
    EXPECT_FALSE(in().getKeyUp("up"));
}

TEST_F(InputTest, PointerButtonsAndPosition) {
    in().pointerDown(1, 1, {10, 20});
    engine->frame();
    EXPECT_TRUE(in().getMouseButtonDown(1));
    EXPECT_TRUE(in().getMouseButton(1));
    EXPECT_FALSE(in().getMouseButton(0));
    EXPECT_EQ(in().mousePosition(), glm::vec2(10, 20));
    // From (10, 20) to (40, 10) is 30 in x and -10 in y; the axes give a tenth of that, 3 and -1.
    in().pointerMove(1, {40, 10});
    engine->frame();
    EXPECT_FALSE(in().getMouseButtonDown(1));
    EXPECT_FLOAT_EQ(in().getAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(in().getAxis("Mouse Y"), -1.0f);
    engine->frame();
    EXPECT_FLOAT_EQ(in().getAxis("Mouse X"), 0.0f) << "movement counts for one frame";
    in().pointerUp(1, {40, 10});
    engine->frame();
    EXPECT_TRUE(in().getMouseButtonUp(1));
    EXPECT_FALSE(in().getMouseButton(1));
}

TEST_F(InputTest, AxesFromKeysScrollHoldsAndVirtualAxes) {
    struct Case {
        const char* name;
        std::function<void(Input&)> feed;
        const char* axis;
        float expected;
    };
    const Case cases[] = {
        {"right arrow", [](Input& i) { i.keyDown("right"); }, "Horizontal", 1.0f},
        {"a and right cancel",
         [](Input& i) {
             // right adds 1 and a takes 1 away, so the sum is 0.
             i.keyDown("right");
             i.keyDown("a");
         },
         "Horizontal", 0.0f},
        {"down arrow", [](Input& i) { i.keyDown("down"); }, "Vertical", -1.0f},
        {"scroll", [](Input& i) { i.scroll(2); }, "Mouse ScrollWheel", 0.2f},
        {"held wins over keys",
         [](Input& i) {
             // The held value replaces the key's 1 rather than adding to it.
             i.keyDown("up");
             i.holdAxis("Vertical", 0.3f);
         },
         "Vertical", 0.3f},
        {"virtual axis", [](Input& i) { i.setVirtualAxis("Throttle", -0.5f); }, "Throttle", -0.5f},
        {"held wins over virtual",
         [](Input& i) {
             i.setVirtualAxis("Throttle", -0.5f);
             i.holdAxis("Throttle", 1.0f);
         },
         "Throttle", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine, so that keys and held axes of the last one do not count in
        // it.
        engine.reset();
        SetUp();
        c.feed(in());
        engine->frame();
        EXPECT_FLOAT_EQ(in().getAxis(c.axis), c.expected);
    }
}

TEST_F(InputTest, HeldAxisStaysUntilChangedOrReleased) {
    in().holdAxis("Horizontal", -1.0f);
    engine->runFrames(3);
    EXPECT_FLOAT_EQ(in().getAxis("Horizontal"), -1.0f);
    in().releaseAxis("Horizontal");
    engine->frame();
    EXPECT_FLOAT_EQ(in().getAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroWithOneErrorLine) {
    EXPECT_FLOAT_EQ(in().getAxis("Jump Jet"), 0.0f);
    // Code tends to read an axis every frame, so a second read of the same unknown name must not
    // log again.
    EXPECT_FLOAT_EQ(in().getAxis("Jump Jet"), 0.0f);
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(engine->log().contains("Jump Jet"));
}

}  // namespace
}  // namespace ct

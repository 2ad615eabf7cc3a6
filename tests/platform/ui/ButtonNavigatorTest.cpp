/*
 * Drives keyboard and pad focus over a scene built from JSON text and checks which button has the
 * focus and what a press calls. Each button passes its own number to a shared Counter, so the last
 * number received tells which one was pressed. The tests feed input, run a frame so the navigator
 * acts on it, and then read the focus or the counter. A panel that starts inactive can be switched
 * on to cover the grid and take over the navigation.
 */
#include "platform/ui/ButtonNavigator.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// A 3 x 2 grid of buttons that count their presses, and a panel that can
// cover it with two buttons of its own.
class Counter : public Component {
public:
    int presses = 0;
    int last = 0;
    void hit(int n) {
        ++presses;
        last = n;
    }
    static void reflect(TypeBuilder<Counter>& t) { t.method("hit", &Counter::hit); }
};

// Both anchors are at 0.5, so x and y are offsets from the parent's centre. The number n becomes
// the argument of hit, and safe sets keyDefault, which marks the button that the first step and a
// focusless Enter choose.
std::string buttonJson(const std::string& name, int n, float x, float y, bool safe = false) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100],
         "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(]},
        {"type": "Image"}, {"type": "Button", "keyDefault": )" +
           (safe ? "true" : "false") +
           R"(, "onClick": [{"target": "/Counter", "method": "hit", "arg": )" + std::to_string(n) +
           "}]}]}";
}

std::string sceneJson(bool paused, bool safeNo = false) {
    std::string grid;
    int n = 1;
    // Positive y is up, so the row at 150 is the top one: B1, B2, B3 from left to right, then B4,
    // B5, B6 below. B5, for example, lies at (0, -150).
    for (float y : {150.0f, -150.0f})
        for (float x : {-400.0f, 0.0f, 400.0f}) {
            grid += (grid.empty() ? "" : ",") + buttonJson("B" + std::to_string(n), n, x, y);
            ++n;
        }
    // The panel stretches over the whole canvas and has an Image, so once active it covers the six
    // grid buttons. Yes sits at x -200 and No at x 200, both inside it.
    return R"({"name": "Nav", "objects": [
        {"name": "Counter", "components": [{"type": "Counter"}]},
        {"name": "Nav", "components": [{"type": "ButtonNavigator", "whilePausedOnly": )" +
           std::string(paused ? "true" : "false") + R"(}]},
        {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}], "children": [)" +
           grid + R"(,
            {"name": "Panel", "active": false, "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"}],
             "children": [)" +
           buttonJson("Yes", 10, -200, 0) + "," + buttonJson("No", 11, 200, 0, safeNo) + "]}]}]}";
}

class ButtonNavigatorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // SetUp runs before each test, while the static flag lasts for the whole process, so
        // Counter is added to the type registry only once.
        static bool registered = false;
        if (!registered) types().add<Counter>("Counter");
        registered = true;
        EngineFixture::SetUp();
    }
    // The frame after the tap lets the navigator handle the key, so a caller can check the focus
    // straight away.
    void key(const std::string& k) {
        Input::get().tapKey(k);
        engine->frame();
    }
    // An empty name means that no button has the focus.
    std::string focusName() {
        Button* b = ButtonNavigator::focused();
        return b ? b->gameObject().name() : "";
    }
    Counter& counter() { return *obj("/Counter").getComponent<Counter>(); }
};

TEST_F(ButtonNavigatorTest, ArrowsWalkTheGridAndEnterPresses) {
    loadScene(sceneJson(false));
    engine->frame();
    EXPECT_EQ(focusName(), "");
    key("down");
    EXPECT_EQ(focusName(), "B1") << "the first step shows the focus at the top left";
    // Starting at B1, the third "right" stays on B3: the focus does not wrap round at the end of a
    // row. Down from B3 gives B6, left B5, and up B2, which is the button Enter then presses.
    const std::pair<const char*, const char*> steps[] = {{"right", "B2"}, {"right", "B3"},
                                                         {"right", "B3"}, {"down", "B6"},
                                                         {"left", "B5"},  {"up", "B2"}};
    for (auto [k, want] : steps) {
        key(k);
        EXPECT_EQ(focusName(), want) << k;
    }
    key("return");
    EXPECT_EQ(counter().presses, 1);
    EXPECT_EQ(counter().last, 2);
    key("space");
    EXPECT_EQ(counter().presses, 2);
    key("tab");
    // Tab goes from B2 to B3, the next button in the row.
    EXPECT_EQ(focusName(), "B3");
}

TEST_F(ButtonNavigatorTest, APanelKeepsTheFocusOnItsOwnButtons) {
    loadScene(sceneJson(false));
    key("down");
    // The focus is on B1 at this point, which the panel now covers.
    obj("/UI/Panel").setActive(true);
    engine->frame();
    std::vector<std::string> reachable;
    for (Button* b : ButtonNavigator::reachable()) reachable.push_back(b->gameObject().name());
    // Sorted by name because the test does not depend on the order in which reachable() lists the
    // buttons.
    std::sort(reachable.begin(), reachable.end());
    EXPECT_EQ(reachable, (std::vector<std::string>{"No", "Yes"}));
    key("return");
    EXPECT_EQ(counter().presses, 0) << "the covered button takes no press";
    // The old focus was lost with the cover, so this key only shows a focus, on the leftmost
    // button Yes. The second "right" is the one that moves.
    key("right");
    EXPECT_EQ(focusName(), "Yes");
    key("right");
    EXPECT_EQ(focusName(), "No");
    key("return");
    EXPECT_EQ(counter().last, 11);
}

// A panel whose "No" is the safe answer: the first step of any arrow lands
// there, not on "Yes" to its left, and Enter with no focus answers "No".
TEST_F(ButtonNavigatorTest, APanelsSafeAnswerTakesTheFirstStepAndAFocuslessEnter) {
    for (const char* first : {"right", "left", "up", "down", "tab", ""}) {
        SCOPED_TRACE(std::string("first key '") + first + "'");
        // Reloading gives each round a fresh Counter and no focus, so exactly one press is
        // expected every time.
        loadScene(sceneJson(false, true));
        obj("/UI/Panel").setActive(true);
        engine->frame();
        // The empty entry skips the first step and tests Enter on its own.
        if (*first) {
            key(first);
            EXPECT_EQ(focusName(), "No");
        }
        key("return");
        EXPECT_EQ(counter().presses, 1);
        EXPECT_EQ(counter().last, 11);
    }
}

TEST_F(ButtonNavigatorTest, ThePadStickStepsOncePerPush) {
    loadScene(sceneJson(false));
    key("down");
    Input& in = Input::get();
    in.holdAxis("Horizontal", 1.0f);
    engine->runFrames(10);
    EXPECT_EQ(focusName(), "B2") << "held, it moves one step";
    // The stick has to come back to the centre before another push counts. Without this release
    // the focus would stay on B2.
    in.holdAxis("Horizontal", 0.0f);
    engine->frame();
    in.holdAxis("Horizontal", 1.0f);
    engine->frame();
    EXPECT_EQ(focusName(), "B3");
    in.releaseAxis("Horizontal");
}

TEST_F(ButtonNavigatorTest, OverPlayItWaitsForThePausedClock) {
    loadScene(sceneJson(true));
    key("down");
    EXPECT_EQ(focusName(), "");
    key("return");
    EXPECT_EQ(counter().presses, 0);
    // A time scale of 0 is the paused clock this navigator waits for. The count then reaches 1,
    // not 2, so the Enter pressed during play was not kept for later.
    engine->setTimeScale(0.0f);
    key("down");
    key("return");
    EXPECT_EQ(counter().presses, 1);
}

}  // namespace
}  // namespace ct

/*
 * Binds keys to lists of operations and checks that a key presses the on-screen button that
 * performs one of them. An operation is written as a method name with its argument, such as "ask
 * 0", and is matched against what the buttons call. The key never calls the script itself: hidden,
 * covered or non-interactable buttons are not pressed. The bindings are shared by the whole
 * process, so the fixture puts the existing ones aside and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcuts.h"
#include "support/EngineFixture.h"

namespace ct::test {

namespace {

// A script whose operations buttons call; the test binds keys to them.
class FakeHub : public Component {
public:
    // Counts by operation text, argument included, so "ask 0" and "ask 1" are separate entries and
    // can be compared directly with the bound names.
    std::map<std::string, int> calls;
    void pause() { ++calls["pause"]; }
    void resume() { ++calls["resume"]; }
    void next() { ++calls["next"]; }
    void board() { ++calls["board"]; }
    void ask(int val) { ++calls["ask " + std::to_string(val)]; }
    static void reflect(TypeBuilder<FakeHub>& t) {
        t.method("pause", &FakeHub::pause)
            .method("resume", &FakeHub::resume)
            .method("next", &FakeHub::next)
            .method("board", &FakeHub::board)
            .method("ask", &FakeHub::ask);
    }
};

std::string button(const std::string& name, const std::string& method,
                   const std::string& extra = "") {
    // The text in extra goes between the name and the components, so it must end with a comma, as
    // in "active": false followed by one.
    return R"({"name": ")" + name + R"(", )" + extra + R"("components": [
        {"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Hub", "method": ")" +
           method + R"("}]}]})";
}

// A button away from the centre, with an argument for its call (none below 0).
std::string buttonAt(const std::string& name, const std::string& method, float x, int arg = -1) {
    // Buttons are 100 wide, so one at x 200 spans 150 to 250 and leaves the centre button, -50 to
    // 50, uncovered.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 50], "anchoredPosition": [)" +
           std::to_string(x) + R"(, 0]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Hub", "method": ")" +
           method + "\"" + (arg < 0 ? std::string() : ", \"arg\": " + std::to_string(arg)) +
           "}]}]}";
}

// A full-screen backing that takes touches, as the game's panels have.
std::string backing() {
    return R"({"name": "Backing", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"}]})";
}

// Panel comes after Main among the children, so its elements lie over those in Main. Two buttons
// made by button() share the centre, and the one in Panel then covers the other.
std::string hud(const std::string& mainButtons, const std::string& panel) {
    return R"({"name": "T", "objects": [
        {"name": "Hub", "components": [{"type": "FakeHub"}]},
        {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "Main", "children": [)" +
           mainButtons + R"(]},
            {"name": "Panel", "children": [)" +
           panel + R"(]}]}]})";
}

}  // namespace

class KeyShortcutsTest : public EngineFixture {
protected:
    void SetUp() override {
        types().add<FakeHub>("FakeHub");
        EngineFixture::SetUp();
        // The game's actions are put aside and come back afterwards.
        for (const KeyAction& a : KeyBindings::actions()) {
            // The operations are read before the next line clears them. The other way round, only
            // empty lists would be saved.
            saved[a.id] = KeyShortcuts::actionOperations(a.id);
            KeyShortcuts::bindAction(a.id, {});
        }
        // The order is the priority: answer no to an open question, else resume, else pause. The
        // first operation with a button that can be pressed wins.
        KeyShortcuts::bind("escape", {"ask 0", "resume", "pause"});
        KeyShortcuts::bind("r", {"next"});
        KeyShortcuts::bind("e", {"board"});
        KeyShortcuts::bind("x", {});
    }
    void TearDown() override {
        // The test's own keys are cleared first, so that the saved actions are put back last and
        // nothing done here can overwrite them.
        for (const char* key : {"escape", "r", "e", "x"}) KeyShortcuts::bind(key, {});
        for (auto& [action, ops] : saved) KeyShortcuts::bindAction(action, ops);
        EngineFixture::TearDown();
    }
    std::map<std::string, std::vector<std::string>> saved;
    std::map<std::string, int>& calls() { return obj("/Hub").getComponent<FakeHub>()->calls; }
};

TEST_F(KeyShortcutsTest, KeysPressTheButtonsOfTheirOperations) {
    // Where Resume lies over Pause, the covered Pause is out of reach. In the question case, the
    // backing covers Pause and Ask, and No calls ask with 0, which matches "ask 0". In the last
    // case only ask with 1 is on screen, so neither "ask 0" nor "resume" matches and escape falls
    // through to "pause".
    struct Case {
        const char* what;
        std::string scene;
        std::string key;
        std::string called;  // empty: nothing
    } cases[] = {
        {"escape pauses", hud(button("Pause", "pause"), ""), "escape", "pause"},
        {"escape resumes when the panel over the pause button is up",
         hud(button("Pause", "pause"), button("Resume", "resume")), "escape", "resume"},
        {"a key bound to one operation",
         hud(button("Gun", "next") + "," + buttonAt("Pause", "pause", 200), ""), "r", "next"},
        {"a key bound to another", hud(button("Enter", "board"), ""), "e", "board"},
        {"a key without operations", hud(button("Pause", "pause"), ""), "x", ""},
        {"hidden buttons are not pressed",
         hud(button("Enter", "board", R"("active": false, )"), ""), "e", ""},
        {"a panel shields the button under it", hud(button("Enter", "board"), backing()), "e", ""},
        {"an operation with its argument: no to the question on top",
         hud(button("Pause", "pause") + "," + buttonAt("Ask", "ask", 200, 1),
             backing() + "," + buttonAt("No", "ask", 0, 0)),
         "escape", "ask 0"},
        {"another argument is another operation",
         hud(button("Pause", "pause") + "," + buttonAt("Ask", "ask", 200, 1), ""), "escape",
         "pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old engine is destroyed before the next one is built. Assigning directly would
        // construct the second while the first was still alive.
        engine.reset();
        engine = std::make_unique<Engine>(config);
        loadScene(c.scene);
        // The return value says whether some button was pressed.
        EXPECT_EQ(KeyShortcuts::press(c.key), !c.called.empty());
        // The sum over all operations catches an extra press that a look at the expected entry
        // alone would miss.
        int total = 0;
        for (auto& [name, n] : calls()) total += n;
        EXPECT_EQ(total, c.called.empty() ? 0 : 1);
        if (!c.called.empty()) {
            EXPECT_EQ(calls()[c.called], 1);
        }
    }
}

TEST_F(KeyShortcutsTest, BindingAgainReplacesAndAnEmptyListUnbinds) {
    loadScene(hud(button("Pause", "pause") + "," + button("Gun", "next"), ""));
    // The new list replaces the three operations from SetUp and is not added to them, so pause
    // stays at 0 below.
    KeyShortcuts::bind("escape", {"next"});
    EXPECT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_EQ(calls()["next"], 1);
    EXPECT_EQ(calls()["pause"], 0);
    KeyShortcuts::bind("escape", {});
    // Binding an empty list leaves the key with no operations, and pressing it then reports false.
    EXPECT_TRUE(KeyShortcuts::operationsFor("escape").empty());
    EXPECT_FALSE(KeyShortcuts::press("escape"));
}

TEST_F(KeyShortcutsTest, ButtonThatTakesNoPressesIsPassedOver) {
    loadScene(hud(button("Pause", "pause"), buttonAt("Resume", "resume", 300)));
    // "resume" comes before "pause" in the list for escape, but its button now refuses presses, so
    // the search goes on. Resume sits at x 300 so that it does not cover Pause.
    obj("/HUD/Panel/Resume").getComponent<Button>()->interactable = false;
    EXPECT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_EQ(calls()["pause"], 1);
    EXPECT_EQ(calls()["resume"], 0);
}

}  // namespace ct::test

/*
 * Checks that a key press is turned into a press of the on-screen button bound to the matching
 * operation. The helpers assemble scene text holding a hub, a main button group and a panel, and
 * the fixture registers the fake hub so that this text can load. A test loads such a scene, hands
 * a key name to KeyShortcuts::press, then compares both the returned flag and the hub's counters.
 * No window or real keyboard takes part.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/render/KeyShortcuts.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

namespace ct::test {

namespace {

// Stands in for the gameplay hub: counts the operations buttons call.
class FakeHub : public Component {
public:
    std::map<std::string, int> calls;
    void pauseGame() { ++calls["pauseGame"]; }
    void resumeGame() { ++calls["resumeGame"]; }
    void nextGun() { ++calls["nextGun"]; }
    void enterCarCheck() { ++calls["enterCarCheck"]; }
    static void reflect(TypeBuilder<FakeHub>& t) {
        // These strings are what a button's "method" in the scene text is matched with, so they
        // must stay equal to the names passed to button().
        t.method("pauseGame", &FakeHub::pauseGame)
            .method("resumeGame", &FakeHub::resumeGame)
            .method("nextGun", &FakeHub::nextGun)
            .method("enterCarCheck", &FakeHub::enterCarCheck);
    }
};

// `extra` is pasted between the name and the components, so a non-empty value must bring its own
// trailing comma, as in `"active": false, `.
std::string button(const std::string& name, const std::string& method, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", )" + extra + R"("components": [
        {"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Hub", "method": ")" + method + R"("}]}]})";
}

// Both arguments are the insides of JSON arrays: several buttons are joined with commas by the
// caller, and an empty string gives an empty group.
std::string hud(const std::string& mainButtons, const std::string& panel) {
    return R"({"name": "T", "objects": [
        {"name": "Hub", "components": [{"type": "FakeHub"}]},
        {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "Main", "children": [)" + mainButtons + R"(]},
            {"name": "Panel", "children": [)" + panel + R"(]}]}]})";
}

}  // namespace

class KeyShortcutsTest : public EngineFixture {
protected:
    void SetUp() override {
        types().add<FakeHub>("FakeHub");
        EngineFixture::SetUp();
    }
    std::map<std::string, int>& calls() { return obj("/Hub").getComponent<FakeHub>()->calls; }
};

TEST_F(KeyShortcutsTest, KeysPressTheButtonsOfTheirOperations) {
    struct Case {
        const char* what;
        std::string scene;
        std::string key;
        std::string called;  // empty: nothing
    } cases[] = {
        {"Esc pauses", hud(button("Pause", "pauseGame"), ""), "escape", "pauseGame"},
        {"Esc resumes when the pause panel is up",
         hud(button("Pause", "pauseGame"), button("Resume", "resumeGame")), "escape", "resumeGame"},
        {"R takes the next gun", hud(button("Gun", "nextGun") + "," + button("Pause", "pauseGame"), ""), "r",
         "nextGun"},
        {"E enters the car", hud(button("Enter", "enterCarCheck"), ""), "e", "enterCarCheck"},
        {"a key without operations", hud(button("Pause", "pauseGame"), ""), "x", ""},
        {"hidden buttons are not pressed", hud(button("Enter", "enterCarCheck", R"("active": false, )"), ""), "e", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old engine is destroyed before the new one is built; a plain assignment would let
        // two exist at once.
        engine.reset();
        engine = std::make_unique<Engine>(config);
        loadScene(c.scene);
        EXPECT_EQ(KeyShortcuts::press(c.key), !c.called.empty());
        int total = 0;
        for (auto& [name, n] : calls()) total += n;
        // Summing over the whole map catches a key that presses a second button as well, which a
        // look at the expected counter alone would miss.
        EXPECT_EQ(total, c.called.empty() ? 0 : 1);
        if (!c.called.empty()) {
            EXPECT_EQ(calls()[c.called], 1);
        }
    }
}

TEST_F(KeyShortcutsTest, ButtonThatTakesNoPressesIsPassedOver) {
    loadScene(hud(button("Pause", "pauseGame"), button("Resume", "resumeGame")));
    // With both buttons on show Escape would go to Resume; once that refuses presses, the same key
    // has to fall through to Pause.
    obj("/HUD/Panel/Resume").getComponent<Button>()->interactable = false;
    EXPECT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_EQ(calls()["pauseGame"], 1);
    EXPECT_EQ(calls()["resumeGame"], 0);
}

}  // namespace ct::test

/*
 * Checks buttons from scene file to call: how onClick bindings are parsed and bound, when a press
 * is accepted, and which button a touch reaches. A probe component records the calls it receives,
 * so the tests compare plain strings in the order the calls came. Presses are made directly
 * through UiSystem, or as pointer input that a frame then handles. Faults must show up as error
 * lines that name their source, while the remaining bindings still run.
 */
#include <gtest/gtest.h>

#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// What a button may call: records every call it gets.
class UiProbe : public Component {
public:
    std::vector<std::string> calls;
    // No scene here gives this reference a value, so broken() can use it to cause a fault.
    Ref<GameObject> unset;

    // The strings given here are what a scene's "method" key refers to, and they come back in
    // error texts such as "UiProbe.toggle". A method left out of this list could not be bound.
    static void reflect(TypeBuilder<UiProbe>& t) {
        t.field("unset", &UiProbe::unset)
            .method("ping", &UiProbe::ping)
            .method("toggle", &UiProbe::toggle)
            .method("scale", &UiProbe::scale)
            .method("say", &UiProbe::say)
            .method("take", &UiProbe::take)
            .method("broken", &UiProbe::broken);
    }
    void ping() { calls.push_back("ping"); }
    void toggle(int val) { calls.push_back("toggle " + std::to_string(val)); }
    // std::to_string prints a float with six decimals, so an argument of 0.5 is recorded as "scale
    // 0.500000".
    void scale(float f) { calls.push_back("scale " + std::to_string(f)); }
    void say(const std::string& s) { calls.push_back("say " + s); }
    // A null object is recorded as "take null" instead of being dereferenced.
    void take(GameObject* o) { calls.push_back("take " + (o ? o->name() : std::string("null"))); }
    // The call is recorded before the empty reference is used, so the list proves that the method
    // was entered even though it then faults.
    void broken() {
        calls.push_back("broken");
        unset->setActive(false);
    }
};

class ButtonTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must happen before a test loads a scene, since the JSON asks for the component by this
        // name.
        types().add<UiProbe>("UiProbe");
    }
    UiProbe& probe() { return *obj("/Hub").getComponent<UiProbe>(); }
    Button& button(const std::string& path) { return *obj(path).getComponent<Button>(); }

    // A canvas with one button bound to `bindings` (a JSON array).
    std::string scene(const std::string& bindings, const std::string& extra = "") {
        // The text in extra is pasted right after the Btn object inside the same children array,
        // so it has to begin with a comma when it adds siblings.
        return R"({"objects": [
          {"name": "Hub", "components": [{"type": "UiProbe"}]},
          {"name": "Other"},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Btn", "components": [{"type": "RectTransform"},
              {"type": "Button", "onClick": )" +
               bindings + R"(}]})" + extra + R"(]}]})";
    }
};

TEST_F(ButtonTest, PressRunsEveryBindingInOrderWithItsArgument) {
    // The argument is converted to the method's parameter type: for take, the string "/Other" is
    // resolved to the object at that path. The last binding calls setActive on the object itself,
    // as /Other has no components.
    loadScene(scene(R"([
        {"target": "/Hub", "method": "ping"},
        {"target": "/Hub", "method": "toggle", "arg": 1},
        {"target": "/Hub", "method": "scale", "arg": 0.5},
        {"target": "/Hub", "method": "say", "arg": "hi"},
        {"target": "/Hub", "method": "take", "arg": "/Other"},
        {"target": "/Other", "method": "setActive", "arg": false}])"));
    std::string why;
    ASSERT_TRUE(UiSystem::get().press(button("/Canvas/Btn"), &why)) << why;
    EXPECT_EQ(probe().calls, (std::vector<std::string>{"ping", "toggle 1", "scale 0.500000",
                                                       "say hi", "take Other"}));
    EXPECT_FALSE(obj("/Other").activeSelf());
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(ButtonTest, PressIsRefusedWhenHiddenDisabledOrNotInteractable) {
    loadScene(scene(R"([{"target": "/Hub", "method": "ping"}])"));
    Button& b = button("/Canvas/Btn");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Also used as text to look for in the refusal message, next to the button's path.
        const char* reason;  // empty: accepted
    };
    // The lambdas hold b by reference. That works because the scene is loaded once, before the
    // loop, and the same button serves all cases.
    const Case cases[] = {
        {"on screen", [] {}, ""},
        {"parent hidden", [&] { obj("/Canvas").setActive(false); }, "hidden"},
        {"own object hidden", [&] { b.gameObject().setActive(false); }, "hidden"},
        {"not interactable", [&] { b.interactable = false; }, "not interactable"},
        {"disabled", [&] { b.setEnabled(false); }, "disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves one thing switched off, so the whole state is restored before the next
        // one is arranged. Without this, "not interactable" would still find the button hidden by
        // the case before it.
        obj("/Canvas").setActive(true);
        b.gameObject().setActive(true);
        b.interactable = true;
        b.setEnabled(true);
        probe().calls.clear();
        c.arrange();
        std::string why;
        // On refusal the call returns false and fills why. On success the binding has already run
        // when it returns.
        bool ok = UiSystem::get().press(b, &why);
        if (*c.reason) {
            EXPECT_FALSE(ok);
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            EXPECT_NE(why.find("/Canvas/Btn"), std::string::npos) << why;
            EXPECT_TRUE(probe().calls.empty());
        } else {
            EXPECT_TRUE(ok) << why;
            EXPECT_EQ(probe().calls, std::vector<std::string>{"ping"});
        }
    }
}

TEST_F(ButtonTest, FaultInABoundMethodIsOneErrorLineAndTheNextBindingStillRuns) {
    loadScene(scene(R"([{"target": "/Hub", "method": "broken"},
                        {"target": "/Hub", "method": "ping"}])"));
    // The press itself counts as accepted even though its first binding faults. The fault is
    // logged and the loop over the bindings goes on to ping.
    EXPECT_TRUE(UiSystem::get().press(button("/Canvas/Btn")));
    EXPECT_EQ(probe().calls, (std::vector<std::string>{"broken", "ping"}));
    EXPECT_EQ(errorCount(), 1u);
    // The error names the component and field whose reference was empty, not just the method that
    // was running.
    EXPECT_TRUE(engine->log().contains("UiProbe.unset"));
}

TEST_F(ButtonTest, DestroyedTargetIsAnErrorLineNamingTheButtonField) {
    loadScene(scene(R"([{"target": "/Hub", "method": "ping"}])"));
    // The bindings were resolved while /Hub existed. Destroying it and running a frame leaves the
    // button with a target that is gone.
    engine->destroy(&obj("/Hub"));
    engine->frame();
    // The button is still on screen and enabled, so the press is accepted, and the missing target
    // is reported as an error instead.
    EXPECT_TRUE(UiSystem::get().press(button("/Canvas/Btn")));
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(engine->log().contains("Button.onClick"));
    EXPECT_TRUE(engine->log().contains("/Hub"));
}

TEST_F(ButtonTest, SceneFileBindingErrorsNameFileObjectFieldAndFault) {
    struct Case {
        const char* bindings;
        const char* fault;
    };
    // Each binding has one fault, found while loading and not at the press. The number 1e12 is
    // whole but lies beyond the 2147483647 that a 32-bit int can hold, so it is refused like 1.5.
    // A "component" key limits the search to that type, which is why ping is not found on a
    // Camera. An unknown key is an error too, not ignored.
    const Case cases[] = {
        {R"([{"target": "/Hub", "method": "nope"}])", "no component on '/Hub' has a method 'nope'"},
        {R"([{"target": "/Missing", "method": "ping"}])", "no object at '/Missing'"},
        {R"([{"target": "/Hub", "method": "toggle"}])",
         "UiProbe.toggle on '/Hub' takes an integer, the binding gives no argument"},
        {R"([{"target": "/Hub", "method": "toggle", "arg": "one"}])",
         "takes an integer, the binding gives the string \"one\""},
        {R"([{"target": "/Hub", "method": "ping", "arg": 3}])",
         "takes no argument, the binding gives the integer 3"},
        {R"([{"target": "/Hub", "method": "toggle", "arg": 1.5}])",
         "the binding gives the number 1.5"},
        {R"([{"target": "/Hub", "method": "toggle", "arg": 1e12}])", "takes an integer"},
        {R"([{"target": "/Hub", "method": "take", "arg": "/Nowhere"}])", "no object at '/Nowhere'"},
        {R"([{"target": "/Hub", "method": "ping", "component": "Camera"}])", "has no Camera"},
        {R"([{"target": "/Other", "method": "setActive", "arg": 1}])",
         "setActive on '/Other' takes true or false"},
        {R"([{"target": "/Hub", "method": "ping", "when": 1}])", "unknown key \"when\""},
        {R"(["/Hub.ping"])", "expected {"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bindings);
        auto errors = loadErrors(scene(c.bindings));
        // Exactly one error is expected, so a bad binding must not set off further messages.
        ASSERT_EQ(errors.size(), 1u);
        const std::string& e = errors.front();
        EXPECT_NE(e.find("Broken.json"), std::string::npos) << e;
        EXPECT_NE(e.find("/Canvas/Btn"), std::string::npos) << e;
        EXPECT_NE(e.find("Button.onClick"), std::string::npos) << e;
        EXPECT_NE(e.find(c.fault), std::string::npos) << e;
    }
}

TEST_F(ButtonTest, ButtonsListsOnlyClickableOnesWithTheirCalls) {
    // Off is visible but not interactable, and Gone is inactive, so only Btn remains in the list.
    loadScene(scene(R"([{"target": "/Hub", "method": "toggle", "arg": 2}])",
                    R"(, {"name": "Off", "components": [{"type": "Button", "interactable": false}]},
                       {"name": "Gone", "active": false, "components": [{"type": "Button"}]})"));
    auto list = UiSystem::get().buttons();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, "/Canvas/Btn");
    ASSERT_EQ(list[0].calls.size(), 1u);
    // The text gives the component, the method, the argument in brackets and the path of the
    // target.
    EXPECT_EQ(list[0].calls[0], "UiProbe.toggle(2) on /Hub");
    // The bare list has the same buttons.
    const auto bare = UiSystem::get().pressable();
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0], list[0].button);
}

// Touches: a HUD button under a panel that covers the left half of the screen.
class ButtonHitTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // The Panels canvas has the higher sortOrder and so lies over the Hud. Fire fills the
        // whole window, while Shield is anchored from 0 to 0.5 across: in a window 1000 wide it
        // covers x from 0 to 500. Shield has an Image but no Button, so it can stop a touch
        // without giving one to anything.
        loadScene(R"({"objects": [
          {"name": "Hub", "components": [{"type": "UiProbe"}]},
          {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
            {"name": "Fire", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "/Hub", "method": "ping"}]}],
             "children": [{"name": "Label", "components": [
               {"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Text", "raycastTarget": true}]}]}]},
          {"name": "Panels", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
            {"name": "Shield", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "pivot": [0, 0], "sizeDelta": [0, 0]},
              {"type": "Image"}]}]}
        ]})");
    }
};

TEST_F(ButtonHitTest, TopmostElementDecides) {
    UiSystem& ui = UiSystem::get();
    const glm::vec2 window{1000, 500};
    EXPECT_EQ(ui.hitTest({900, 100}, window), obj("/Hud/Fire").getComponent<Button>());
    // At x 510 the point is just right of the shield's edge at 500, near the middle of the window,
    // where the label lies. The label is a raycast target, so the hit has to climb to its parent
    // to find the button.
    EXPECT_EQ(ui.hitTest({500 + 10, 250}, window), obj("/Hud/Fire").getComponent<Button>())
        << "a label passes the touch to its button";
    EXPECT_EQ(ui.hitTest({100, 100}, window), nullptr) << "the panel shields the button";
    obj("/Panels/Shield").setActive(false);
    EXPECT_EQ(ui.hitTest({100, 100}, window), obj("/Hud/Fire").getComponent<Button>());
    obj("/Hud/Fire").getComponent<Button>()->interactable = false;
    // With the shield gone Fire is the topmost element here, but a button that is not interactable
    // is not returned.
    EXPECT_EQ(ui.hitTest({100, 100}, window), nullptr);
}

TEST_F(ButtonHitTest, TapThroughInputPressesTheButtonUnderIt) {
    UiSystem& ui = UiSystem::get();
    // Input positions are matched against this size, so the shield again ends at x 500.
    ui.setWindowSize({1000, 500});
    Input& in = Input::get();
    in.pointerDown(100, 0, {900, 100});
    engine->frame();
    EXPECT_TRUE(probe().calls.empty()) << "a press waits for the release";
    // The release is a few pixels away from the press but over the same button, so it still counts
    // as a tap.
    in.pointerUp(100, {905, 102});
    engine->frame();
    EXPECT_EQ(probe().calls, std::vector<std::string>{"ping"});
    // Released over the shield: no press.
    in.pointerDown(100, 0, {900, 100});
    in.pointerUp(100, {100, 100});
    engine->frame();
    // The count is still 1, from the first tap.
    EXPECT_EQ(probe().calls.size(), 1u);
}

}  // namespace
}  // namespace ct

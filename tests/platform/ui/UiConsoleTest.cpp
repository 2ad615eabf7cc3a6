/*
 * Runs console command lines against a small loaded scene and checks the JSON they answer with.
 * The fixture registers a probe component, loads a hub, a canvas and a minimap marker, then
 * installs the UI commands on a console bound to the engine. A reply's ok flag tells success, with
 * the result under value or the reason under error, and the tests compare these with the scene
 * objects.
 */
#include <gtest/gtest.h>

#include "platform/console/Console.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/UiConsole.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class ConsoleProbe : public Component {
public:
    int val = 0;
    static void reflect(TypeBuilder<ConsoleProbe>& t) {
        t.field("val", &ConsoleProbe::val).method("togglePanel", &ConsoleProbe::togglePanel);
    }
    void togglePanel(int v) { val = v; }
};

class UiConsoleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Registered before the scene loads, because the scene text names this type and its
        // method.
        types().add<ConsoleProbe>("ConsoleProbe");
        loadScene(R"({"objects": [
          {"name": "Hub", "components": [{"type": "ConsoleProbe"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Ok", "components": [{"type": "Button",
               "onClick": [{"target": "/Hub", "method": "togglePanel", "arg": 1}]}]},
            {"name": "Locked", "components": [{"type": "Button", "interactable": false}]},
            {"name": "Panel", "active": false, "children": [
              {"name": "Close", "components": [{"type": "Button"}]}]},
            {"name": "Map", "components": [{"type": "Minimap"}]}]},
          {"name": "Point", "position": [0, 0, 30], "components": [{"type": "MinimapMarker", "label": "A"}]}
        ]})");
        console = std::make_unique<Console>(*engine);
        installUiCommands(*console);
    }
    Json run(const std::string& line) { return console->run(line); }
    std::unique_ptr<Console> console;
};

TEST_F(UiConsoleTest, PressRunsTheBindingsAndRefusesWhatATouchCouldNot) {
    Json ok = run("press /Canvas/Ok");
    ASSERT_TRUE(ok["ok"]) << ok.dump();
    EXPECT_EQ(ok["value"]["button"], "/Canvas/Ok");
    // The probe stores the argument of the bound call, so 1 here shows that the binding ran with
    // its own arg.
    EXPECT_EQ(obj("/Hub").getComponent<ConsoleProbe>()->val, 1);

    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"press /Canvas/Locked", "not interactable"},
        {"press /Canvas/Panel/Close", "hidden"},
        {"press /Hub", "has no Button"},
        {"press /Nowhere", ""},
        {"press", "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Json r = run(c.line);
        EXPECT_FALSE(r["ok"]);
        EXPECT_NE(r["error"].get<std::string>().find(c.error), std::string::npos) << r.dump();
    }
}

TEST_F(UiConsoleTest, ButtonsListsWhatCanBePressedNow) {
    Json r = run("buttons");
    ASSERT_TRUE(r["ok"]) << r.dump();
    // Locked is not interactable and Close sits under an inactive panel, which leaves Ok alone.
    ASSERT_EQ(r["value"].size(), 1u) << r.dump();
    EXPECT_EQ(r["value"][0]["path"], "/Canvas/Ok");
    EXPECT_EQ(r["value"][0]["calls"][0], "ConsoleProbe.togglePanel(1) on /Hub");
    // Showing the panel makes Close pressable, so the count goes from 1 to 2 while Locked stays
    // out.
    obj("/Canvas/Panel").setActive(true);
    EXPECT_EQ(run("buttons")["value"].size(), 2u);
}

TEST_F(UiConsoleTest, MinimapListsMarkers) {
    Json r = run("minimap");
    ASSERT_TRUE(r["ok"]) << r.dump();
    ASSERT_EQ(r["value"].size(), 1u);
    EXPECT_EQ(r["value"][0]["label"], "A");
    // Index 2 is z, taken from the object's position of [0, 0, 30].
    EXPECT_EQ(r["value"][0]["world"][2], 30.0);
}

TEST_F(UiConsoleTest, FadeShowsTheOverlayAsItMoves) {
    EXPECT_EQ(run("fade")["value"]["present"], false);
    ScreenFade::get().fadeTo(1.0f, 1.0f);
    // Half of the one-second fade at 60 frames per second, so the overlay is caught still moving.
    engine->runFrames(30);
    Json v = run("fade")["value"];
    EXPECT_EQ(v["present"], true);
    EXPECT_EQ(v["fading"], true);
    EXPECT_NEAR(v["amount"].get<double>(), 0.5, 1e-3);
}

}  // namespace
}  // namespace ct

/*
 * Sends text commands for keys and axes through a Console and checks both the JSON reply and what
 * Input reports after the next frames. The commands are added by installInputCommands, which has
 * to run on a console before it understands them.
 */
#include <gtest/gtest.h>

#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/input/InputConsole.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class InputConsoleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->emptyScene();
        console = std::make_unique<Console>(*engine);
        installInputCommands(*console);
    }
    Json run(const std::string& line) { return console->run(line); }
    std::unique_ptr<Console> console;
};

TEST_F(InputConsoleTest, KeyIsReleasedInTheNextFrame) {
    Json r = run("key Escape");
    ASSERT_TRUE(r["ok"]) << r.dump();
    // The reply carries the key's lower-case name, not the spelling that was typed.
    EXPECT_EQ(r["value"], "escape");
    engine->frame();
    EXPECT_TRUE(Input::get().getKeyUp("escape"));
    engine->frame();
    EXPECT_FALSE(Input::get().getKeyUp("escape"));
}

TEST_F(InputConsoleTest, AxisHoldsUntilChangedOrOff) {
    // The axis name itself contains a space, so the value is the last word of the line and the
    // name is what stands before it.
    ASSERT_TRUE(run("axis Mouse X 2.5")["ok"]);
    ASSERT_TRUE(run("axis Vertical -1")["ok"]);
    engine->runFrames(2);
    EXPECT_FLOAT_EQ(Input::get().getAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(Input::get().getAxis("Vertical"), -1.0f);
    ASSERT_TRUE(run("axis Vertical off")["ok"]);
    engine->frame();
    EXPECT_FLOAT_EQ(Input::get().getAxis("Vertical"), 0.0f);
}

TEST_F(InputConsoleTest, BadLinesAreErrors) {
    struct Case {
        const char* line;
        // A part of the expected message, searched for within the reply's error text.
        const char* error;
    };
    const Case cases[] = {
        {"key", "usage"},
        {"key esacpe", "unknown key 'esacpe'"},
        {"axis Vertical", "usage"},
        {"axis Vertical fast", "expected a number or off"},
        {"axis Vertical nan", "expected a number"},
        {"axis Vertical 1x", "expected a number"},
        {"axis Warp 1", "unknown axis 'Warp'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Json r = run(c.line);
        EXPECT_FALSE(r["ok"]);
        EXPECT_NE(r["error"].get<std::string>().find(c.error), std::string::npos) << r.dump();
    }
    engine->frame();
    // Several refused lines named Vertical; none of them, nan and 1x included, may leave a value
    // held on it.
    EXPECT_FLOAT_EQ(Input::get().getAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace ct

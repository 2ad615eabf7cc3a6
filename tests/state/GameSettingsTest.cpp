// The player's settings as a store may hold them: good ones are applied where they act, and a
// value that does not fit (of another kind, out of range, naming no key, on a key another action
// has) falls back to its default with one log line naming its key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "state/GameSettings.h"
#include "support/RunStateFixture.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

class GameSettingsTest : public test::RunStateFixture {
protected:
    void SetUp() override {
        config.dataDir = dir.string();
        RunStateFixture::SetUp();
    }
    // The store holds `values` as written (the store itself keeps any int); then the game
    // starts again on it, as a new process would.
    void restartWith(const std::map<std::string, int>& values) {
        engine->prefs().deleteAll();
        for (auto& [k, v] : values) engine->prefs().setInt(k, v);
        ASSERT_TRUE(engine->prefs().save());
        restart();
    }
    void restart() {
        engine.reset();
        engine = std::make_unique<Engine>(config);
        GameSettings::load(*engine);
    }
    int errorLines() const {
        int n = 0;
        for (auto& l : engine->log().lines()) n += l.level == LogLine::Level::Error;
        return n;
    }
    test::TempDataDir data{"ct-settings"};
    const fs::path& dir = data.path();
};

TEST_F(GameSettingsTest, StoredSettingsAreAppliedWhereTheyAct) {
    restartWith({{"settings.musicVolume", 30},
                 {"settings.effectsVolume", 0},
                 {"settings.mouseSensitivity", 200},
                 {"settings.invertLook", 1},
                 {"settings.fullscreen", 0},
                 {"settings.windowSize", 2},
                 {"settings.hudScale", 120},
                 {"settings.key.walkForward", KeyBindings::codeOf("i")},
                 {"settings.key.attack", KeyBindings::codeOf("k")}});
    EXPECT_EQ(errors(), "");
    EXPECT_FLOAT_EQ(AudioSystem::of(*engine).groupVolume(AudioSystem::Group::Music), 0.3f);
    EXPECT_FLOAT_EQ(AudioSystem::of(*engine).groupVolume(AudioSystem::Group::Effects), 0.0f);
    EXPECT_FLOAT_EQ(Input::get().lookScale(), 2.0f);
    EXPECT_TRUE(Input::get().lookInverted());
    EXPECT_EQ(engine->app().display(), (DisplayMode{false, 1600, 900}));
    EXPECT_GT(engine->app().displayRequests(), 0);
    EXPECT_FLOAT_EQ(UiSystem::get().hudScale(), 1.2f);
    EXPECT_EQ(KeyBindings::get().key("walkForward"), "i");
    EXPECT_EQ(KeyBindings::get().key("attack"), "k");
    EXPECT_EQ(KeyBindings::get().key("car"), "e");
}

TEST_F(GameSettingsTest, ValueThatDoesNotFitFallsBackWithOneLineNamingItsKey) {
    struct Case {
        std::string key;
        int stored;
        std::string line;  // the log line, in part
    };
    const Case cases[] = {
        {"settings.musicVolume", 250, "holds 250, outside 0 to 100; using the default (100%)"},
        {"settings.hudScale", -3, "outside 80 to 140; using the default (100%)"},
        {"settings.invertLook", 7, "holds 7, not a yes (1) or no (0); using the default (Off)"},
        {"settings.windowSize", 9, "outside 0 to 3; using the default (1280 x 720)"},
        {"settings.key.attack", 999, "holds 999, which names no key; using the default (Space)"},
        {"settings.key.walkBack", KeyBindings::codeOf("up"), "holds Up, which the arrow keys"},
        // Onto the key another action keeps: the moved one gives way.
        {"settings.key.car", KeyBindings::codeOf("space"),
         "holds Space, which another action has; using the default (E)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
        restartWith({{c.key, c.stored}, {"settings.effectsVolume", 40}});
        EXPECT_EQ(errorLines(), 1) << errors();
        EXPECT_NE(errors().find("setting '" + c.key + "' "), std::string::npos) << errors();
        EXPECT_NE(errors().find(c.line), std::string::npos) << errors();
        EXPECT_FALSE(engine->prefs().hasKey(c.key)) << "the bad value is still in force";
        EXPECT_EQ(GameSettings::get(*engine, "effectsVolume"), 40) << "a good neighbour was lost";
        EXPECT_EQ(KeyBindings::get().key("attack"), "space");
        EXPECT_EQ(KeyBindings::get().key("car"), "e");
        EXPECT_EQ(KeyBindings::get().key("walkBack"), "s");
        // Dropped from the store at the next save: the next start says nothing.
        ASSERT_TRUE(engine->prefs().save());
        restart();
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(GameSettingsTest, StoredKeysMayTradePlacesButNotShareOne) {
    // Attack on E and the car on Space: a swap, fine as a whole.
    restartWith({{"settings.key.attack", KeyBindings::codeOf("e")},
                 {"settings.key.car", KeyBindings::codeOf("space")}});
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(KeyBindings::get().key("attack"), "e");
    EXPECT_EQ(KeyBindings::get().key("car"), "space");
    // Both moved onto one key: both give way.
    restartWith({{"settings.key.attack", KeyBindings::codeOf("k")},
                 {"settings.key.car", KeyBindings::codeOf("k")}});
    EXPECT_EQ(errorLines(), 2) << errors();
    EXPECT_EQ(KeyBindings::get().key("attack"), "space");
    EXPECT_EQ(KeyBindings::get().key("car"), "e");
}

TEST_F(GameSettingsTest, SettingIsClampedAppliedAndStoredAtOnce) {
    ASSERT_TRUE(GameSettings::set(*engine, "musicVolume", 140));
    EXPECT_EQ(GameSettings::get(*engine, "musicVolume"), 100);
    EXPECT_FLOAT_EQ(AudioSystem::of(*engine).groupVolume(AudioSystem::Group::Music), 1.0f);
    ASSERT_TRUE(GameSettings::set(*engine, "fullscreen", 1));
    EXPECT_TRUE(engine->app().display().fullscreen);
    EXPECT_FALSE(GameSettings::set(*engine, "brightness", 3));
    std::string why;
    ASSERT_TRUE(GameSettings::bindKey(*engine, "walkForward", "i", &why)) << why;
    restart();  // nothing saved by hand: each change was stored as it was made
    EXPECT_EQ(GameSettings::get(*engine, "musicVolume"), 100);
    EXPECT_TRUE(engine->app().display().fullscreen);
    EXPECT_EQ(KeyBindings::get().key("walkForward"), "i");
    GameSettings::resetKeys(*engine);
    restart();
    EXPECT_EQ(KeyBindings::get().key("walkForward"), "w");
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct

/*
 * Works the settings page over the main menu and follows each change to where it takes effect: the
 * volume given to the audio backend, the key bindings, the display and the stored preferences. The
 * fixture stores consent first, so the consent panel does not cover the menu. Page rows are found
 * by paths built from setting names and action ids, which ties the page to the tables behind it.
 * Several tests depend on key order, because Esc and Enter mean something else while a row waits
 * for a new key.
 */
#include <memory>

#include "frontend/FrontendFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/ButtonNavigator.h"
#include "platform/ui/Text.h"
#include "services/SettingsPage.h"
#include "state/GameSettings.h"

namespace ct {
namespace {

constexpr const char* kPage = "/Canvas/SettingsPanel";
// Ends in a slash so that a row's name can follow directly. One side of each + has to be a
// std::string, since two character pointers cannot be added.
constexpr const char* kBox = "/Canvas/SettingsPanel/Box/";

// What the speakers were told: the last volume of each voice.
class VolumeBackend : public AudioBackend {
public:
    // The map is shared because the audio system takes over the backend, while the test still
    // needs to read what was recorded.
    explicit VolumeBackend(std::shared_ptr<std::map<int, float>> volumes)
        : volumes_(std::move(volumes)) {}
    // Numbers start at 1 and go up with each call, so a later sound does not overwrite the entry
    // of an earlier one.
    int play(const std::string&, float volume, float, bool) override {
        (*volumes_)[next_] = volume;
        return next_++;
    }
    // Dropping the entry leaves just the voices started and not stopped, which is what the size
    // check after loading the menu counts.
    void stop(int voice) override { volumes_->erase(voice); }
    void setVolume(int voice, float volume) override { (*volumes_)[voice] = volume; }

private:
    std::shared_ptr<std::map<int, float>> volumes_;
    int next_ = 1;
};

// The settings page over the main menu, as a player with a mouse, a touch
// screen or only the keyboard would use it.
class SettingsPageTest : public test::FrontendFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, because the next line already uses the engine.
        FrontendFixture::SetUp();
        engine->prefs().setInt(GameConstants::privacy, 1);
    }
    std::string text(const std::string& path) { return obj(path).getComponent<Text>()->text; }
};

TEST_F(SettingsPageTest, MusicVolumeButtonsReachTheMixer) {
    auto volumes = std::make_shared<std::map<int, float>>();
    // Installed before the menu loads; music started earlier would not be in the map.
    AudioSystem::of(*engine).setBackend(std::make_unique<VolumeBackend>(volumes));
    show("MainMenu");
    ASSERT_EQ(volumes->size(), 1u) << "the menu's music";
    // Taken while the music is the only entry. Button clicks may add voices later, and then
    // begin() alone would not prove which one is meant.
    const int music = volumes->begin()->first;
    const float full = 0.7f;  // the music source's own volume
    EXPECT_FLOAT_EQ(volumes->at(music), full) << "the default music volume";
    press("/Canvas/SettingsBtn");
    ASSERT_TRUE(on(kPage));
    EXPECT_EQ(text(kBox + std::string("musicVolume/Value")), "100%");
    for (int i = 0; i < 5; ++i) press(kBox + std::string("musicVolume/LowerBtn"));
    // Five presses of 10 points bring 100% to 50%, and the source's 0.7 becomes 0.35 at the
    // backend.
    EXPECT_FLOAT_EQ(volumes->at(music), full * 0.5f);
    EXPECT_EQ(text(kBox + std::string("musicVolume/Value")), "50%");
    EXPECT_EQ(pref("settings.musicVolume"), 50);
    // Eight steps up from 50% would make 130%, so the last three must change nothing.
    for (int i = 0; i < 8; ++i) press(kBox + std::string("musicVolume/RaiseBtn"));
    EXPECT_FLOAT_EQ(volumes->at(music), full) << "stops at 100%";
    // Effects are their own: a click at the effects volume, the music untouched.
    press(kBox + std::string("effectsVolume/LowerBtn"));
    EXPECT_FLOAT_EQ(volumes->at(music), full);
    // One press takes the effects from 100% to 90%, read from the group because no effect voice
    // needs to be playing.
    EXPECT_FLOAT_EQ(AudioSystem::of(*engine).groupVolume(AudioSystem::Group::Effects), 0.9f);
}

TEST_F(SettingsPageTest, EscClosesThePageAndLeavesTheExitQuestionShut) {
    show("MainMenu");
    press("/Canvas/SettingsBtn");
    ASSERT_TRUE(on(kPage));
    key("escape");
    EXPECT_FALSE(on(kPage));
    EXPECT_FALSE(on("/Canvas/ExitPanel")) << "the Esc that closed the page asked to leave";
    key("escape");
    EXPECT_TRUE(on("/Canvas/ExitPanel")) << "the next Esc is the menu's again";
}

TEST_F(SettingsPageTest, KeyboardAloneRebindsAKeyAndEscKeepsTheOld) {
    show("MainMenu");
    press("/Canvas/SettingsBtn");
    // Walk the focus to the first key row with the arrows and Tab, as a player would.
    Button* target = obj(kBox + std::string("Key_walkForward/KeyBtn")).getComponent<Button>();
    // The limit of 60 ends the walk if the row cannot be reached, and the assertion after it
    // reports that.
    for (int i = 0; i < 60 && ButtonNavigator::focused() != target; ++i) key("tab");
    ASSERT_EQ(ButtonNavigator::focused(), target) << "Tab never reached the key row";
    // Enter on the focused row starts the wait for a key; the next key pressed becomes the
    // binding.
    key("return");
    EXPECT_EQ(text(kBox + std::string("Key_walkForward/KeyBtn/Label")), "press a key");
    key("j");
    EXPECT_EQ(KeyBindings::get().key("walkForward"), "j");
    EXPECT_EQ(text(kBox + std::string("Key_walkForward/KeyBtn/Label")), "J");
    EXPECT_EQ(text(kBox + std::string("Message")), "Walk forward: J");
    // Again, and Esc: the key stays, the page stays open.
    key("return");
    // While the row waits, Esc only ends the wait. It takes the second Esc below to close the
    // page.
    key("escape");
    EXPECT_EQ(KeyBindings::get().key("walkForward"), "j");
    EXPECT_TRUE(on(kPage));
    EXPECT_EQ(text(kBox + std::string("Key_walkForward/KeyBtn/Label")), "J");
    key("escape");
    EXPECT_FALSE(on(kPage));
}

TEST_F(SettingsPageTest, ConflictIsRefusedAndResetBringsTheDefaultsBack) {
    show("MainMenu");
    press("/Canvas/SettingsBtn");
    press(kBox + std::string("Key_attack/KeyBtn"));
    // E is the default key of the car action, so attack keeps space and the message names the
    // action that holds E.
    key("e");
    EXPECT_EQ(KeyBindings::get().key("attack"), "space");
    EXPECT_EQ(text(kBox + std::string("Message")),
              "Not changed: E is already Get in or out of a car");
    EXPECT_EQ(pref("settings.key.attack"), -1) << "a refused key was stored";
    press(kBox + std::string("Key_attack/KeyBtn"));
    // Moving attack to K frees space, which the car action can then take. Asking for space first
    // would be refused like E above.
    key("k");
    press(kBox + std::string("Key_car/KeyBtn"));
    key("space");  // free now
    EXPECT_EQ(KeyBindings::get().key("car"), "space");
    // The preference holds the key's numeric code, not its name.
    EXPECT_EQ(pref("settings.key.car"), KeyBindings::codeOf("space"));
    press(kBox + std::string("ResetBtn"));
    EXPECT_EQ(KeyBindings::get().key("attack"), "space");
    EXPECT_EQ(KeyBindings::get().key("car"), "e");
    EXPECT_EQ(text(kBox + std::string("Key_car/KeyBtn/Label")), "E");
    // Reset removes the stored values instead of writing the defaults, so both read as -1 again.
    EXPECT_EQ(pref("settings.key.attack"), -1);
    EXPECT_EQ(pref("settings.key.car"), -1);
}

TEST_F(SettingsPageTest, EveryActionAndSettingHasItsRowWithItsValue) {
    show("MainMenu");
    press("/Canvas/SettingsBtn");
    // Going through the tables means that an action or setting added without a row on the page
    // fails here.
    for (const KeyAction& a : KeyBindings::actions()) {
        SCOPED_TRACE(a.id);
        EXPECT_EQ(text(kBox + std::string("Key_") + a.id + "/Label"), a.label);
        EXPECT_EQ(text(kBox + std::string("Key_") + a.id + "/KeyBtn/Label"),
                  KeyBindings::displayName(a.defaultKey));
    }
    for (const GameSettings::Setting& s : GameSettings::table()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(text(kBox + s.name + "/Label"), s.label);
        EXPECT_EQ(text(kBox + s.name + "/Value"), GameSettings::shown(s.name, s.def));
    }
    press(kBox + std::string("fullscreen/ToggleBtn"));
    EXPECT_EQ(text(kBox + std::string("fullscreen/Value")), "On");
    // The label alone would not show that the change reached the display.
    EXPECT_TRUE(engine->app().display().fullscreen);
    press(kBox + std::string("windowSize/RaiseBtn"));
    EXPECT_EQ(text(kBox + std::string("windowSize/Value")), "1600 x 900");
    EXPECT_EQ(engine->app().display().width, 1600);
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "mission/GamePlayManager.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/GameSettings.h"
#include "support/GamePlaySceneFixture.h"
#include "support/PressButton.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

constexpr const char* kBox = "/HUD/SettingsPanel/Box/";

// The settings page over the pause panel of the real gameplay scene, on a
// data folder of its own so the game can be started again on it.
class GameSettingsPageTest : public test::GamePlaySceneFixture {
protected:
    void SetUp() override {
        config.dataDir = dir.string();
        GamePlaySceneFixture::SetUp();
        play();
    }
    // Level 2 with its objective confirmed: the hero is the player's.
    void play() {
        engine->prefs().setInt(GameConstants::tutorial, 1);
        start(2);
        ASSERT_TRUE(KeyShortcuts::press("return"));
        engine->runSeconds(2.0);
    }
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
    void press(const std::string& path) {
        test::pressButton(*engine, path);
        engine->frame();
    }
    void tap(const std::string& key) {
        Input::get().tapKey(key);
        engine->frame();
    }
    // How far the hero goes with `key` held for a second.
    float walked(const std::string& key) {
        GameObject* hero = hub().player.get();
        const glm::vec3 from = hero->transform().position();
        Input::get().keyDown(key);
        engine->runSeconds(1.0);
        Input::get().keyUp(key);
        engine->runSeconds(0.5);
        const glm::vec3 to = hero->transform().position();
        return glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    }
    std::string text(const std::string& path) { return obj(path).getComponent<Text>()->text; }
    test::TempDataDir data{"ct-settings-page"};
    const fs::path& dir = data.path();
};

TEST_F(GameSettingsPageTest, KeyReboundOnThePausePageWalksTheHeroAndSurvivesARestart) {
    ASSERT_GT(walked("w"), 1.0f) << "the hero does not walk on W to begin with";
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    ASSERT_TRUE(hub().pausePanel->activeSelf());
    press("/HUD/PausePanel/SettingsBtn");
    ASSERT_TRUE(obj("/HUD/SettingsPanel").activeInHierarchy());
    EXPECT_FALSE(KeyShortcuts::press("escape")) << "Esc reached the pause panel under the page";
    press(kBox + std::string("Key_walkForward/KeyBtn"));
    tap("i");
    EXPECT_EQ(text(kBox + std::string("Key_walkForward/KeyBtn/Label")), "I");
    // The controls page names the key in force.
    EXPECT_EQ(text("/HUD/Tutorial/Keyboard").rfind("I A S D or the arrow keys", 0), 0u)
        << text("/HUD/Tutorial/Keyboard");
    press(kBox + std::string("Key_nextGun/KeyBtn"));
    tap("t");
    EXPECT_EQ(text("/HUD/MainCanvas/PlayerControls/GunRow/Hint"), "Q / T: change weapon");
    tap("escape");
    EXPECT_FALSE(obj("/HUD/SettingsPanel").activeInHierarchy());
    EXPECT_TRUE(hub().pausePanel->activeSelf()) << "the page's Esc also resumed the game";
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    ASSERT_EQ(engine->timeScale(), 1.0f);
    EXPECT_GT(walked("i"), 1.0f) << "the new key does not walk";
    EXPECT_LT(walked("w"), 0.05f) << "the old key still walks";

    // A new start on the same data folder, as the next launch would be.
    engine.reset();
    engine = std::make_unique<Engine>(config);
    GameSettings::load(*engine);
    play();
    EXPECT_EQ(KeyBindings::get().key("walkForward"), "i");
    EXPECT_GT(walked("i"), 1.0f) << "the key was lost with the restart";
    EXPECT_LT(walked("w"), 0.05f);
    EXPECT_EQ(errors(), "");
}

TEST_F(GameSettingsPageTest, HudScaleGrowsThePauseButtonAtOnce) {
    const glm::vec2 window = UiSystem::get().windowSize();
    GameObject& pause = obj("/HUD/PauseBtn");
    const float before = RectTransform::rectOf(pause, window).size.y;
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    press("/HUD/PausePanel/SettingsBtn");
    const ScreenRect back = RectTransform::rectOf(obj(kBox + std::string("BackBtn")), window);
    press(kBox + std::string("hudScale/RaiseBtn"));
    press(kBox + std::string("hudScale/RaiseBtn"));
    EXPECT_EQ(text(kBox + std::string("hudScale/Value")), "120%");
    EXPECT_NEAR(RectTransform::rectOf(pause, window).size.y, before * 1.2f, 0.01f);
    // The page itself stays as it was, so its buttons stay on screen at any scale.
    const ScreenRect now = RectTransform::rectOf(obj(kBox + std::string("BackBtn")), window);
    EXPECT_NEAR(now.min.y, back.min.y, 0.01f);
    EXPECT_NEAR(now.size.x, back.size.x, 0.01f);
    EXPECT_EQ(engine->prefs().getInt("settings.hudScale"), 120);
}

}  // namespace
}  // namespace ct

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "mission/GamePlayManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/Text.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

// The game's key map reaches the hub's buttons in the real scene, topmost
// button first, as a player at the keyboard would see it.
class GamePlayKeysTest : public test::GamePlaySceneFixture {
protected:
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
};

TEST_F(GamePlayKeysTest, ReturnConfirmsTheBoxThenGunKeysAndEscapeReachTheHud) {
    engine->prefs().setInt(GC::tutorial, 1);
    start(2);
    const int step = hub().objectiveCount;
    // The objective box covers the HUD until it is confirmed; Esc pauses over it.
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_TRUE(hub().pausePanel->activeSelf());
    EXPECT_FALSE(KeyShortcuts::press("return")) << "Enter reached the box under the pause";
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_FALSE(hub().pausePanel->activeSelf());
    ASSERT_TRUE(KeyShortcuts::press("return"));
    EXPECT_EQ(hub().objectiveCount, step + 1);
    engine->runFrames(180);  // the HUD comes back after the box
    ASSERT_TRUE(KeyShortcuts::press("r"));
    EXPECT_EQ(hub().activeGun, 1);
    ASSERT_TRUE(KeyShortcuts::press("q"));
    EXPECT_EQ(hub().activeGun, 5);
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_TRUE(hub().pausePanel->activeSelf());
    EXPECT_EQ(engine->timeScale(), 0.0f);
    engine->frame();
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_FALSE(hub().pausePanel->activeSelf());
    EXPECT_EQ(engine->timeScale(), 1.0f);
    // No car near: the enter button is hidden, so E presses nothing.
    EXPECT_FALSE(KeyShortcuts::press("e"));
    EXPECT_FALSE(KeyShortcuts::press("x"));
    EXPECT_EQ(errors(), "");
}

// The keys the controls page names: each entry is "KEYS: what", entries
// apart by four spaces or a line, keys joined by "and" or "or".
std::set<std::string> keysOnPage(const std::string& text) {
    std::set<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (size_t at = 0; at <= line.size();) {
            size_t end = line.find("    ", at);
            if (end == std::string::npos) end = line.size();
            const std::string entry = line.substr(at, end - at);
            at = end + 4;
            const size_t colon = entry.find(':');
            if (colon == std::string::npos) continue;
            std::istringstream words(entry.substr(0, colon));
            for (std::string w; words >> w;)
                if (w != "and" && w != "or") keys.insert(w);
        }
    }
    return keys;
}

TEST_F(GamePlayKeysTest, ControlsPageNamesEveryKeyTheGameBindsAndNoOther) {
    // How the page writes each key the key map knows; a key bound without a
    // name here fails below, so the page and this list are kept up together.
    const std::map<std::string, std::string> shown = {
        {"space", "Space"}, {"e", "E"}, {"g", "G"},          {"f", "F"},       {"q", "Q"},
        {"r", "R"},         {"m", "M"}, {"return", "Enter"}, {"escape", "Esc"}};
    // Walking keys are read as axes, not through the key map.
    std::set<std::string> expected = {"W", "A", "S", "D", "the", "arrow", "keys"};
    for (const std::string& key : KeyShortcuts::boundKeys()) {
        auto it = shown.find(key);
        ASSERT_NE(it, shown.end()) << "no page name for the bound key '" << key << "'";
        expected.insert(it->second);
    }
    start(1);
    GameObject* page = engine->find("/HUD/Tutorial/Keyboard");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(keysOnPage(page->getComponent<Text>()->text), expected);
    // The reader itself: entries on one line, keys joined.
    EXPECT_EQ(keysOnPage("Q and R: guns    F: aim\nEnter: OK"),
              (std::set<std::string>{"Q", "R", "F", "Enter"}));
}

}  // namespace
}  // namespace ct

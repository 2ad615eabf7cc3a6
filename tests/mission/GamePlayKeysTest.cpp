#include <gtest/gtest.h>

#include "mission/GamePlayManager.h"
#include "platform/input/KeyShortcuts.h"
#include "platform/prefs/Prefs.h"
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
    // The objective box covers the HUD until it is confirmed.
    EXPECT_FALSE(KeyShortcuts::press("escape"));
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

}  // namespace
}  // namespace ct

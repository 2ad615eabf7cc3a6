#include <gtest/gtest.h>

#include "mission/GamePlayManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "support/GamePlaySceneFixture.h"
#include "support/HudPieces.h"
#include "support/PressButton.h"

namespace ct {
namespace {

using GC = GameConstants;

// The gameplay HUD in the states a player meets, at window shapes from a
// small 4:3 window to a tall phone held upright: nothing hangs off the
// screen and no two things lie over each other.
class HudLayoutTest : public test::GamePlaySceneFixture {
protected:
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
    void press(const std::string& path) {
        test::pressButton(*engine, path);
        engine->frame();
    }
    bool shown(const std::string& path) {
        GameObject* o = engine->find(path);
        return o && o->activeInHierarchy();
    }
    void expectTidy(const std::string& state) {
        for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(800, 600), glm::vec2(1920, 1080),
                                 glm::vec2(720, 1280), glm::vec2(2560, 1080)}) {
            SCOPED_TRACE(state + " at " + std::to_string(int(window.x)) + "x" +
                         std::to_string(int(window.y)));
            const auto pieces = test::hudPieces(window);
            EXPECT_FALSE(pieces.empty());
            EXPECT_EQ(test::overlapping(pieces), "");
            EXPECT_EQ(test::offScreen(pieces, window), "");
        }
    }
};

TEST_F(HudLayoutTest, PlayingPausedAndTheControlsPageKeepTheirPlaces) {
    start(2);  // first play: the controls page is up
    ASSERT_TRUE(shown("/HUD/Tutorial"));
    expectTidy("controls page");
    press("/HUD/Tutorial/CloseBtn");
    expectTidy("objective box");
    press("/HUD/ObjBox/ObjOkBtn");
    engine->runFrames(180);
    ASSERT_TRUE(shown("/HUD/MainCanvas/PlayerControls"));
    expectTidy("on foot");
    hub().enterCarBtn->setActive(true);  // as a car he walks up to shows it
    expectTidy("beside a car");
    hub().activeCar = engine->findWithTag("Traffic");
    ASSERT_TRUE(hub().activeCar);
    hub().enterCar();
    engine->runFrames(5);
    ASSERT_TRUE(shown("/HUD/MainCanvas/CarControls"));
    expectTidy("driving");
    hub().pauseGame();
    engine->frame();
    expectTidy("paused");
}

TEST_F(HudLayoutTest, MissionPassedCardShopQuestionAndRatingPromptLieApart) {
    engine->prefs().setInt(GC::tutorial, 1);
    GC::rateUsCount = 2;  // this completion brings the rating prompt
    start(5);
    press("/HUD/ObjBox/ObjOkBtn");
    // The level's last step: the reward, the shop question and the card at once.
    hub().objectiveCount = 10;
    hub().gameControl();
    engine->frame();
    ASSERT_TRUE(shown("/HUD/LevelCompletePanel"));
    ASSERT_TRUE(shown("/HUD/QuestionPanel"));
    ASSERT_TRUE(shown("/HUD/RateUsPanel"));
    expectTidy("shop question with the card");
    // A shop page takes the question's place, and gives it back when closed.
    press("/HUD/QuestionPanel/GunsBtn");
    EXPECT_TRUE(shown("/HUD/GunStorePanel"));
    EXPECT_FALSE(shown("/HUD/QuestionPanel"));
    expectTidy("gun shop with the card");
    press("/HUD/GunStorePanel/CloseBtn");
    EXPECT_TRUE(shown("/HUD/QuestionPanel"));
    press("/HUD/QuestionPanel/BulletsBtn");
    EXPECT_TRUE(shown("/HUD/BulletStorePanel"));
    expectTidy("bullet shop with the card");
    engine->prefs().setInt(GC::pistol3, 1);  // he owns the handgun
    engine->prefs().setInt(GC::currency, 100);
    press("/HUD/BulletStorePanel/BuyHandgunBulletsBtn");  // a pack costs 200
    EXPECT_TRUE(shown("/HUD/NotEnoughPanel"));
    EXPECT_FALSE(shown("/HUD/BulletStorePanel"));
    expectTidy("not enough cash with the card");
    // Closing the shop leaves the card as it was: the play HUD stays away.
    press("/HUD/NotEnoughPanel/CloseBtn");
    EXPECT_FALSE(shown("/HUD/QuestionPanel"));
    EXPECT_FALSE(shown("/HUD/MainCanvas"));
    EXPECT_FALSE(shown("/HUD/Minimap"));
    EXPECT_TRUE(shown("/HUD/LevelCompletePanel"));
    expectTidy("card after the shop");
    EXPECT_EQ(errors(), "");
}

TEST_F(HudLayoutTest, ShopQuestionDuringPlayBringsTheHudBackWhenClosed) {
    engine->prefs().setInt(GC::tutorial, 1);
    start(2);
    press("/HUD/ObjBox/ObjOkBtn");
    hub().toggleQuestionPanel(true);
    engine->frame();
    EXPECT_FALSE(shown("/HUD/MainCanvas"));
    expectTidy("shop question in play");
    press("/HUD/QuestionPanel/CloseBtn");
    EXPECT_TRUE(shown("/HUD/MainCanvas"));
    EXPECT_TRUE(shown("/HUD/Minimap"));
}

}  // namespace
}  // namespace ct

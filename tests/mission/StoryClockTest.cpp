#include <gtest/gtest.h>

#include <functional>

#include "mission/GamePlayFixture.h"
#include "platform/input/Input.h"
#include "platform/packages/CarController.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/UiSystem.h"

namespace ct {
namespace {

using GC = GameConstants;

// The mission clock and the keys around the story in the real scene: what
// the player reads costs no time, Esc pauses over any box, Enter moves the
// opening cutscene on, the objective stays on the HUD, the fail card says why.
class StoryClockTest : public test::GamePlayFixture {
protected:
    // A level with the controls page already seen, its first box confirmed
    // and the HUD back: the hero is the player's and the clock runs.
    void play(int level) {
        engine->prefs().setInt(GC::tutorial, 1);
        start(level);
        ASSERT_TRUE(KeyShortcuts::press("return"));
        engine->runSeconds(1.6);
        ASSERT_TRUE(on(kMainCanvas));
    }
    // Presses Enter until the story reaches `step`, at most `presses` times.
    void enterUntil(int step, int presses = 40) {
        for (int i = 0; i < presses && gpm().objectiveCount < step; ++i) {
            ASSERT_TRUE(KeyShortcuts::press("return")) << "at step " << gpm().objectiveCount;
            engine->frame();
        }
        ASSERT_EQ(gpm().objectiveCount, step);
    }
    static constexpr const char* kPause = "/HUD/PausePanel";
    static constexpr const char* kQuestion = "/HUD/QuestionPanel";
    static constexpr const char* kLine = "/HUD/MainCanvas/ObjectiveLine";
};

TEST_F(StoryClockTest, WhatThePlayerReadsHoldsTheClockAndPlayRunsIt) {
    const char* const holders[] = {"/HUD/Tutorial", kDialogBox, kObjBox};
    for (const char* holder : holders) {
        SCOPED_TRACE(holder);
        play(3);
        obj(holder).setActive(true);
        const float left = timer().timeLeft;
        engine->runSeconds(5.0);
        EXPECT_EQ(timer().timeLeft, left) << "the clock ran behind it";
        obj(holder).setActive(false);
        engine->runSeconds(2.0);
        EXPECT_NEAR(timer().timeLeft, left - 2.0f, 0.05f) << "the clock stood in play";
    }
}

// The keys stand in for the on-screen stick, which a box hides: while the
// clock holds for the reading, the hero stands and his car brakes.
TEST_F(StoryClockTest, WhileTheClockHoldsTheKeysNeitherWalkNorDrive) {
    engine->prefs().setInt(GC::tutorial, 1);
    start(2);
    Input& in = Input::get();
    in.holdAxis("Vertical", 1.0f);
    const glm::vec3 from = gpm().player->transform().position();
    engine->runSeconds(2.0);
    EXPECT_LT(glm::distance(gpm().player->transform().position(), from), 0.05f)
        << "he walked behind the objective box";
    ASSERT_TRUE(KeyShortcuts::press("return"));
    engine->runSeconds(1.0);
    EXPECT_GT(glm::distance(gpm().player->transform().position(), from), 1.0f)
        << "he stood after the box closed";

    gpm().activeCar = engine->findWithTag("Traffic");
    ASSERT_TRUE(gpm().activeCar);
    gpm().enterCar();
    auto* drive = gpm().activeCar->getComponent<CarController>();
    ASSERT_NE(drive, nullptr);
    engine->runSeconds(1.0);
    dialog().showObjectiveBox("Park it");
    engine->frame();
    EXPECT_FALSE(drive->canControl) << "the keys drove on under the box";
    dialog().hideObjBox();
    engine->frame();
    EXPECT_TRUE(drive->canControl) << "the car stayed held after the box";
    in.releaseAxis("Vertical");
}

TEST_F(StoryClockTest, TheControlsPageOfAFirstPlayTakesNoTimeOffTheClock) {
    start(2);  // a first play: the page is up over the objective box
    ASSERT_TRUE(on("/HUD/Tutorial"));
    gpm().gameControl();  // the box goes; the page is still up
    engine->runSeconds(12.0);
    EXPECT_EQ(timer().timeLeft, 150.0f);
    EXPECT_EQ(timer().text->text, "2:30");
    ASSERT_TRUE(KeyShortcuts::press("escape"));  // closes the page, does not pause
    EXPECT_FALSE(on("/HUD/Tutorial"));
    EXPECT_FALSE(on(kPause));
    engine->runSeconds(3.0);
    EXPECT_NEAR(timer().timeLeft, 147.0f, 0.05f);
}

TEST_F(StoryClockTest, EscPausesOverADialogueAndResumeGivesTheBoxBackAsItWas) {
    engine->prefs().setInt(GC::tutorial, 1);
    start(1);
    enterUntil(5);
    ASSERT_TRUE(on(kDialogBox));
    const std::string line = dialog().dialogText->text;
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_TRUE(on(kPause));
    EXPECT_EQ(engine->timeScale(), 0.0f);
    EXPECT_FALSE(KeyShortcuts::press("return")) << "the box under the pause took Enter";
    engine->runSeconds(3.0);
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_FALSE(on(kPause));
    EXPECT_TRUE(on(kDialogBox));
    EXPECT_FALSE(on(kMainCanvas)) << "the HUD came back over the dialogue";
    EXPECT_FALSE(on(kMinimap));
    EXPECT_EQ(dialog().dialogText->text, line);
    ASSERT_TRUE(KeyShortcuts::press("return"));
    EXPECT_EQ(gpm().objectiveCount, 6);
    EXPECT_EQ(timer().timeLeft, 360.0f);
}

// Just after an objective box the HUD is away for a moment but the hero is
// free and the clock runs: a pause then still holds it.
TEST_F(StoryClockTest, PauseWhileTheHudIsAwayHoldsTheClock) {
    engine->prefs().setInt(GC::tutorial, 1);
    start(4);
    ASSERT_TRUE(KeyShortcuts::press("return"));
    engine->runSeconds(0.5);
    ASSERT_FALSE(on(kMainCanvas));
    const float left = timer().timeLeft;
    ASSERT_LT(left, 240.0f);
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    engine->runSeconds(10.0);
    EXPECT_EQ(timer().timeLeft, left);
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    EXPECT_FALSE(on(kMainCanvas)) << "resume brought the HUD back before its time";
    engine->runSeconds(1.1);
    EXPECT_TRUE(on(kMainCanvas)) << "the box's own delay gives it back";
    EXPECT_TRUE(on(kMinimap));
}

// Walking into the gun shop puts its question up: the clock holds while it
// waits for an answer, Esc pauses over it and the pause panel is drawn on top.
TEST_F(StoryClockTest, TheShopQuestionHoldsTheClockAndThePauseLiesOverIt) {
    play(3);
    gpm().player->transform().setPosition(obj("/Sites/GunStore").transform().position());
    engine->runSeconds(1.5);
    ASSERT_TRUE(on(kQuestion));
    const float left = timer().timeLeft;
    engine->runSeconds(5.0);
    EXPECT_EQ(timer().timeLeft, left) << "the clock ran behind the shop's question";
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    ASSERT_TRUE(on(kPause));
    int pauseAt = -1, questionAt = -1, i = 0;
    for (const UiElement& e : UiSystem::get().layout()) {
        if (e.object == &obj(kPause)) pauseAt = i;
        if (e.object == &obj(kQuestion)) questionAt = i;
        ++i;
    }
    ASSERT_GE(questionAt, 0);
    EXPECT_GT(pauseAt, questionAt) << "the question is drawn over the pause panel";
}

TEST_F(StoryClockTest, ThePotionShotMovesOnByEnterOrClickAndItsDelayRunsNothingMore) {
    // "" waits for the shot to end by itself.
    for (const char* how : {"enter", "click", ""}) {
        SCOPED_TRACE(std::string("by '") + how + "'");
        engine->prefs().setInt(GC::tutorial, 1);
        start(1);
        enterUntil(15);  // step 14 ran: the potion shot, no box up
        ASSERT_FALSE(on(kDialogBox));
        EXPECT_TRUE(on("/HUD/CutSceneNext"));
        engine->runSeconds(1.0);
        if (std::string(how) == "enter")
            ASSERT_TRUE(KeyShortcuts::press("return"));
        else if (std::string(how) == "click")
            press("/HUD/CutSceneNext");
        else
            engine->runSeconds(5.0);
        engine->frame();
        EXPECT_EQ(gpm().objectiveCount, 16);
        EXPECT_TRUE(on(kDialogBox));
        EXPECT_FALSE(on("/HUD/CutSceneNext"));
        const std::string frog = dialog().dialogText->text;
        EXPECT_NE(frog.find("frog"), std::string::npos) << frog;
        engine->runSeconds(6.0);  // past the shot's own 5.5 s
        EXPECT_EQ(gpm().objectiveCount, 16) << "the shot's delay ran a step of its own";
        EXPECT_EQ(dialog().dialogText->text, frog);
        // The boss's last line, the fade and the hero at his start.
        enterUntil(18);
        engine->runSeconds(2.0);
        EXPECT_EQ(gpm().objectiveCount, 19);
        EXPECT_TRUE(on(kObjBox));
        EXPECT_EQ(timer().timeLeft, 360.0f) << "the opening took time off the clock";
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(StoryClockTest, TheObjectiveStaysOnTheHudAsOneLineUntilTheNextOne) {
    engine->prefs().setInt(GC::tutorial, 1);
    start(2);
    const std::string first = dialog().objText->text;
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(on(kLine)) << "the box says it while it is up";
    ASSERT_TRUE(KeyShortcuts::press("return"));  // a quick Enter
    engine->runSeconds(1.6);
    ASSERT_TRUE(on(kLine));
    EXPECT_EQ(obj(kLine).getComponent<Text>()->text, first);
    dialog().showObjectiveBox("Steal the blue van");
    dialog().hideObjBox();
    engine->runSeconds(1.6);
    EXPECT_EQ(obj(kLine).getComponent<Text>()->text, "Steal the blue van");
    EXPECT_TRUE(on(kLine));
}

TEST_F(StoryClockTest, TheFailCardSaysWhy) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* reason;
    };
    const Case cases[] = {
        {"clock", [this] { timer().timeLeft = 0.5f; }, "Time ran out."},
        {"health",
         [this] { gpm().player->getComponent<ThirdPersonController>()->takeDamageValue(100000); },
         "You lost all your health."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(3);
        c.fail();
        engine->runFrames(10);
        ASSERT_TRUE(on(kFailPanel));
        ASSERT_TRUE(on("/HUD/LevelFailPanel/Reason"));
        EXPECT_EQ(obj("/HUD/LevelFailPanel/Reason").getComponent<Text>()->text, c.reason);
        // The card holds the clock: the pause button has nothing left to pause.
        gpm().pauseGame();
        EXPECT_FALSE(on(kPause));
        EXPECT_EQ(engine->timeScale(), 0.0f);
    }
}

}  // namespace
}  // namespace ct

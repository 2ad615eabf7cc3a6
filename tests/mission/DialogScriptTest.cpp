/*
 * Checks how the dialogue box and the objective box take the HUD away and give it back, in the
 * real scene at level 2. The dialogue box hides the main canvas alone and returns it at once,
 * while the objective box hides the minimap too and returns both about 1.5 seconds of game time
 * after it closes. SetUp closes the level's first objective and waits that delay out, so each test
 * begins with the HUD on screen.
 */
#include <gtest/gtest.h>

#include "mission/GamePlayFixture.h"

namespace ct {
namespace {

class DialogScriptTest : public test::GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        start(2);
        dialog().hideObjBox();  // the level's first objective away, HUD back
        engine->runSeconds(1.6);
    }
};

TEST_F(DialogScriptTest, DialogueBoxTakesTheHudAndGivesItBackAtOnce) {
    dialog().showDialogBox("Bobby: Whats That!");
    EXPECT_TRUE(on(kDialogBox));
    EXPECT_FALSE(on(kMainCanvas));
    EXPECT_TRUE(on(kMinimap)) << "the dialogue box leaves the minimap";
    EXPECT_EQ(dialog().dialogText->text, "Bobby: Whats That!");
    dialog().showDialogBox("Roode: Who are you?");
    EXPECT_EQ(dialog().dialogText->text, "Roode: Who are you?");
    EXPECT_TRUE(obj(kDialogBox).getComponent<Button>()->clickable());
    dialog().hideDialogBox();
    EXPECT_FALSE(on(kDialogBox));
    EXPECT_TRUE(on(kMainCanvas));
}

TEST_F(DialogScriptTest, ObjectiveBoxGivesHudAndMinimapBackAfterItsDelay) {
    dialog().showObjectiveBox("Steal the Classic Car");
    EXPECT_FALSE(on(kMainCanvas));
    EXPECT_FALSE(on(kMinimap));
    dialog().hideObjBox();
    EXPECT_FALSE(on(kObjBox));
    engine->runSeconds(1.45);
    EXPECT_FALSE(on(kMainCanvas));
    // The two waits bracket the delay: still hidden at 1.45 seconds, back by 1.55.
    engine->runSeconds(0.1);
    EXPECT_TRUE(on(kMainCanvas));
    EXPECT_TRUE(on(kMinimap));
}

TEST_F(DialogScriptTest, HidingTheObjectiveWhilePausedWaitsForGameTime) {
    dialog().showObjectiveBox("x");
    gpm().pauseGame();
    dialog().hideObjBox();
    engine->runSeconds(5.0);
    EXPECT_FALSE(on(kMainCanvas));
    // The 5 seconds spent paused counted for nothing: after the resume the HUD is still away at
    // 1.4 seconds and back by 1.55, so the full delay was left to run.
    gpm().resumeGame();
    EXPECT_FALSE(on(kMainCanvas)) << "resume gave back a HUD the box had taken";
    engine->runSeconds(1.4);
    EXPECT_FALSE(on(kMainCanvas));
    engine->runSeconds(0.15);
    EXPECT_TRUE(on(kMainCanvas));
    EXPECT_TRUE(on(kMinimap));
}

TEST_F(DialogScriptTest, PendingShowCanvasIsNeverCancelled) {
    dialog().showObjectiveBox("first");
    dialog().hideObjBox();
    engine->runSeconds(0.5);
    dialog().showDialogBox("Bobby: Hey cousin.");
    EXPECT_FALSE(on(kMainCanvas));
    // 0.5 and 1.1 make 1.6 seconds since the objective box closed, so its pending return fires
    // although a dialogue box has opened in between.
    engine->runSeconds(1.1);
    EXPECT_TRUE(on(kDialogBox));
    EXPECT_TRUE(on(kMainCanvas)) << "the HUD comes back under the box";
}

TEST_F(DialogScriptTest, ClosingDialogueAfterAnObjectiveLeavesTheMinimapHidden) {
    dialog().showObjectiveBox("go");
    dialog().showDialogBox("Roode: Hi.");
    dialog().hideDialogBox();
    EXPECT_TRUE(on(kMainCanvas));
    // The objective box took the minimap, and closing the dialogue returns only the canvas. It
    // takes showCanvas to bring the map back.
    EXPECT_FALSE(on(kMinimap));
    dialog().showCanvas();
    EXPECT_TRUE(on(kMinimap));
}

TEST_F(DialogScriptTest, BoxPressesRunTheNextStep) {
    // Steps are counted from wherever the level start left the counter, so the test does not
    // depend on that number.
    const int before = gpm().objectiveCount;
    dialog().showDialogBox("Bobby: Hey.");
    press(kDialogBox);
    EXPECT_EQ(gpm().objectiveCount, before + 1);
    dialog().showObjectiveBox("go");
    press(kObjOk);
    EXPECT_EQ(gpm().objectiveCount, before + 2);
}

// A box whose scene leaves a reference unset reports class and field.
TEST_F(DialogScriptTest, MissingReferenceIsAnErrorLineNamingTheField) {
    dialog().objText = nullptr;
    // The guard turns the failure into a line in the log, which is where the next check looks for
    // it.
    engine->guard(&dialog(), "showObjectiveBox", [&] { dialog().showObjectiveBox("x"); });
    EXPECT_NE(errors().find("DialogScript.objText"), std::string::npos) << errors();
}

}  // namespace
}  // namespace ct

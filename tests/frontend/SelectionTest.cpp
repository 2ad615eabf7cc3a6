/*
 * Checks the hero and car selection screens from the buttons down to what they leave behind: the
 * stored unlock, GC::activeCharacter, and the hero and car seen in the gameplay scene. The helpers
 * read the screen and also test that its parts agree, so a wrong mix of visible objects fails
 * wherever they are called. Rewarded videos run through the ad ledger, where a test sets the
 * result before it accepts the offer. GC::restoreProgramStart stands for a new run and separates
 * saved state from state in memory.
 */
#include "frontend/CharacterSelection.h"
#include "frontend/FrontendFixture.h"
#include "frontend/VehicleSelection.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/MeshMaterials.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Text.h"

namespace ct {
namespace {

using GC = GameConstants;

const char* const kNoReward = "No Reward At the Moment Or No Internet Available!";

class CharacterSelectionTest : public test::FrontendFixture {
protected:
    CharacterSelection& cs() { return *engine->findObjectOfType<CharacterSelection>(); }
    // The hero on show, 1 to 3, with the others hidden.
    int heroOnScreen() {
        // The scan goes on after a match to count every visible hero. If two are visible the
        // higher number is returned, if none 0, and the expectation fails in both cases.
        int hero = 0, shown = 0;
        for (int k = 1; k <= 3; ++k)
            if (on("/Stage/Hero" + std::to_string(k))) hero = k, ++shown;
        EXPECT_EQ(shown, 1);
        return hero;
    }
    // The lock image decides the answer; UnlockBtn has to appear with it and SelectBtn exactly
    // when it is hidden.
    bool showsLocked() {
        const bool locked = on("/Canvas/LockImg");
        EXPECT_EQ(on("/Canvas/UnlockBtn"), locked);
        EXPECT_EQ(on("/Canvas/SelectBtn"), !locked);
        return locked;
    }
    std::string message() {
        return obj("/Canvas/ConfirmationPanel/Box/DialogTxt").getComponent<Text>()->text;
    }
    // Hero 2 on screen with the video offer open, the video ready.
    void offerVideo() {
        // The assertions below return from this helper only, so a test that calls it still runs on
        // after a failure here.
        show("CharacterSelection");
        // Runs just past the load time, so the video is ready when the offer opens, unless the
        // test has turned its fill off.
        engine->runSeconds(AdLedger::get().loadSeconds + 0.1);
        press("/Canvas/NextBtn");
        press("/Canvas/UnlockBtn");
        ASSERT_TRUE(on("/Canvas/LockPanel"));
        press("/Canvas/LockPanel/Box/VideoBtn");
        ASSERT_TRUE(on("/Canvas/ConfirmationPanel"));
    }
    void watch(ShowResult r) {
        // The result must be set before the press that starts the video. The short run afterwards
        // lets it arrive before the caller looks at the screen.
        AdLedger::get().setNextResult(r);
        press("/Canvas/ConfirmationPanel/Box/YesBtn");
        engine->runSeconds(0.2);
    }
};

TEST_F(CharacterSelectionTest, OpensOnHeroOneWithOneClick) {
    show("CharacterSelection");
    EXPECT_EQ(heroOnScreen(), 1);
    EXPECT_FALSE(showsLocked());
    // Nothing has been pressed yet: the one click comes from opening the screen.
    EXPECT_EQ(plays("/Sounds/BtnSound"), 1);
}

TEST_F(CharacterSelectionTest, HeroesWrapBothWays) {
    show("CharacterSelection");
    // From hero 1, three steps give 2, 3 and again 1; one step back from there must give 3.
    const int next[] = {2, 3, 1};
    for (int w : next) {
        press("/Canvas/NextBtn");
        EXPECT_EQ(heroOnScreen(), w);
    }
    press("/Canvas/PrevBtn");
    EXPECT_EQ(heroOnScreen(), 3);
}

TEST_F(CharacterSelectionTest, HeroTwoIsLockedUntilAFinishedVideo) {
    offerVideo();
    EXPECT_TRUE(on("/Canvas/UnlockBtn"));
    watch(ShowResult::Finished);
    // Hero 2's unlock is stored under GC::car1. Later checks read the same key, with -1 for still
    // locked.
    EXPECT_EQ(pref(GC::car1), 1);
    EXPECT_FALSE(on("/Canvas/ConfirmationPanel"));
    EXPECT_FALSE(showsLocked()) << "available at once";
    EXPECT_EQ(logCount("The ad was successfully shown."), 1);
    // Searches the whole list, since other events may be logged before or after this one.
    bool logged = false;
    for (auto& e : AnalyticsSdk::get().events())
        logged = logged || e.id == "GamePlay:RewardedVideo:UnlockCharacter:1";
    EXPECT_TRUE(logged);
    // The unlock is saved: the next run finds it.
    GC::restoreProgramStart();
    show("CharacterSelection");
    press("/Canvas/NextBtn");
    EXPECT_FALSE(showsLocked());
}

TEST_F(CharacterSelectionTest, NoRewardWithoutAFinishedVideo) {
    struct Case {
        const char* name;
        std::optional<ShowResult> result;  // none: no video ready
        const char* logLine;
    };
    const Case cases[] = {
        {"skipped", ShowResult::Skipped, "The ad was skipped before reaching the end."},
        {"failed", ShowResult::Failed, "The ad failed to be shown."},
        {"not ready", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before offerVideo loads the screen, so the load follows this case's setting and not
        // the one left by the case before.
        AdLedger::get().setFill(AdKind::Video, c.result.has_value());
        offerVideo();
        if (c.result)
            watch(*c.result);
        else
            press("/Canvas/ConfirmationPanel/Box/YesBtn");
        EXPECT_EQ(message(), kNoReward);
        EXPECT_EQ(pref(GC::car1), -1);
        EXPECT_TRUE(on("/Canvas/ConfirmationPanel")) << "the offer stays open";
        if (c.logLine) {
            // The log is not cleared between cases, but each line belongs to one case, so its
            // total is still 1.
            EXPECT_EQ(logCount(c.logLine), 1);
        }
        press("/Canvas/ConfirmationPanel/Box/NoBtn");
        EXPECT_TRUE(showsLocked());
    }
}

// Level 5's reward frees hero 2 with no video, and the choice dresses the
// hero and picks the car in play.
TEST_F(CharacterSelectionTest, LevelFiveFreesHeroTwoAndTheChoiceReachesPlay) {
    GC::activeLevel = 5;
    show("GamePlay");
    auto* gpm = engine->findObjectOfType<GamePlayManager>();
    ASSERT_NE(gpm, nullptr);
    // Stands in for playing the level: the count is set by hand and gameControl then acts on it,
    // which grants the reward.
    gpm->objectiveCount = 10;
    gpm->gameControl();
    show("CharacterSelection");
    press("/Canvas/NextBtn");
    EXPECT_FALSE(showsLocked());
    press("/Canvas/SelectBtn");
    EXPECT_TRUE(reach("LevelSelection"));
    EXPECT_EQ(GC::activeCharacter, 2);
    // Level 1 is chosen because the two cars compared below belong to its mission. With hero 2 the
    // sports car is active and the sedan is not.
    GC::activeLevel = 1;
    show("GamePlay");
    EXPECT_EQ(obj("/Player").getComponent<MeshMaterials>()->material().name, "Goldie");
    EXPECT_FALSE(obj("/Mission/Level1Car/Sedan").activeSelf());
    EXPECT_TRUE(obj("/Mission/Level1Car/SportsCar").activeSelf());
}

class VehicleSelectionTest : public test::FrontendFixture {
protected:
    VehicleSelection& vs() { return *engine->findObjectOfType<VehicleSelection>(); }
    std::string carOnScreen() {
        // Exactly one of the two cars may be visible. The returned name is read from the label, so
        // it does not depend on which one that is.
        const bool large = on("/Stage/LargeCar"), small = on("/Stage/SmallCar");
        EXPECT_NE(large, small);
        return obj("/Canvas/CarName").getComponent<Text>()->text;
    }
};

TEST_F(VehicleSelectionTest, NextWrapsAndPrevStopsAtTheFirstCar) {
    show("VehicleSelection");
    EXPECT_EQ(carOnScreen(), "Luxury Saloon");
    const char* const next[] = {"HunchBack Coupe", "Luxury Saloon", "HunchBack Coupe"};
    for (const char* w : next) {
        press("/Canvas/NextBtn");
        // Gives the screen a frame to follow the press before its label is read.
        engine->frame();
        EXPECT_EQ(carOnScreen(), w);
    }
    press("/Canvas/PrevBtn");
    engine->frame();
    EXPECT_EQ(carOnScreen(), "Luxury Saloon");
    press("/Canvas/PrevBtn");
    engine->frame();
    EXPECT_EQ(carOnScreen(), "Luxury Saloon") << "no wrap backwards";
    EXPECT_EQ(plays("/Sounds/BtnSound"), 0) << "paging is silent";
}

TEST_F(VehicleSelectionTest, AfterHeroThreeBothDirectionsFindACar) {
    // Character 3 starts the screen on car 3, past the two real cars. Next must lead to 1 and Prev
    // to 2, so neither gets stuck there.
    GC::activeCharacter = 3;
    show("VehicleSelection");
    EXPECT_EQ(vs().currentCar, 3);
    vs().nextCar();
    EXPECT_EQ(vs().currentCar, 1);
    // Put back by hand, because nextCar has already moved it to 1.
    vs().currentCar = 3;
    vs().prevCar();
    EXPECT_EQ(vs().currentCar, 2);
}

TEST_F(VehicleSelectionTest, TheSmallCarGivesHeroTwosLookEvenWhileHeIsLocked) {
    show("VehicleSelection");
    press("/Canvas/NextBtn");
    press("/Canvas/SelectBtn");
    EXPECT_TRUE(reach("LevelSelection"));
    EXPECT_EQ(GC::activeCharacter, 2);
    // Choosing the car sets the active character to 2 without storing an unlock.
    EXPECT_EQ(pref(GC::car1), -1);
    show("VehicleSelection");
    press("/Canvas/BackBtn");
    EXPECT_TRUE(reach("MainMenu"));
    EXPECT_EQ(GC::activeCharacter, 2) << "leaving by the back button changes nothing";
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// Reached from a gameplay panel that stopped the clock, the hero screen runs
// at time scale 0 and its buttons and the video still work.
TEST_F(CharacterSelectionTest, WorksWithTheClockStoppedByAGameplayPanel) {
    GC::activeLevel = 2;
    show("GamePlay");
    engine->findObjectOfType<GamePlayManager>()->LevelComplete();
    // Without a stopped clock the rest would prove nothing, so the test ends here if the panel did
    // not stop it.
    ASSERT_EQ(engine->timeScale(), 0.0f);
    press("/HUD/LevelCompletePanel/CharactersBtn");
    ASSERT_TRUE(reach("CharacterSelection"));
    engine->frame();
    EXPECT_EQ(engine->timeScale(), 0.0f) << "the screen leaves the clock alone";
    // The ad has to finish loading in this run even though the time scale is 0.
    engine->runSeconds(AdLedger::get().loadSeconds + 0.1);
    press("/Canvas/NextBtn");
    press("/Canvas/UnlockBtn");
    // The steps of offerVideo are repeated here because that helper loads the scene itself, which
    // would bypass the arrival from the gameplay panel.
    press("/Canvas/LockPanel/Box/VideoBtn");
    watch(ShowResult::Finished);
    EXPECT_EQ(pref(GC::car1), 1);
    press("/Canvas/SelectBtn");
    EXPECT_TRUE(reach("LevelSelection"));
    engine->frame();
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

}  // namespace
}  // namespace ct

/*
 * Plays failed and completed levels through to their ad offers and checks which rewards move the
 * player on. One fixture presses the HUD buttons, the other loads a rewarded ad component and
 * calls it directly; both steer the outcome through the ad ledger before the ad is shown. The
 * result is read from the scene on screen, GameConstants::activeLevel, the level prefs and the
 * log. Statics and prefs outlast a scene, so tests that loop over cases set them again for each
 * case.
 */
#include <gtest/gtest.h>

#include "mission/GamePlayManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "services/RewardedVideo.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

constexpr const char* kFail = "/HUD/LevelFailPanel";
constexpr const char* kUnlock = "/HUD/UnlockPanel";

class RewardedPlayTest : public test::GamePlaySceneFixture {
protected:
    GamePlayManager& gpm() { return *engine->findObjectOfType<GamePlayManager>(); }
    // The ASSERT leaves only this helper when a press is refused; the calling test is marked
    // failed but runs on.
    void press(const std::string& path) {
        std::string why;
        ASSERT_TRUE(UiSystem::get().press(*obj(path).getComponent<Button>(), &why))
            << path << ": " << why;
    }
    bool on(const std::string& path) { return obj(path).activeInHierarchy(); }
    // Counts refused and successful shows together, so a test can tell that an interstitial was
    // asked for whether or not one had loaded.
    int interstitialRequests() {
        int n = logCount("Interstitial is not ready yet");
        for (auto& r : AdLedger::get().records()) n += r.action == "interstitial.show";
        return n;
    }
    // Level `level` failed, the skip offer open, videos loaded.
    void failAndOfferSkip(int level) {
        start(level);
        // The videos need their load time before the offer opens, or the watch button would find
        // none ready.
        engine->runSeconds(AdLedger::get().loadSeconds + 0.1);
        gpm().GameOver();
        press(kFail + std::string("/SkipBtn"));
        ASSERT_TRUE(on(kUnlock));
    }
    std::string rewardText() {
        return obj(kUnlock + std::string("/RewardText")).getComponent<Text>()->text;
    }
    // Stops after 120 frames even when the scene has not come, so callers check the scene name
    // themselves.
    void runUntilScene(const std::string& name) {
        for (int i = 0; i < 120 && engine->sceneName() != name; ++i) engine->frame();
    }
};

TEST_F(RewardedPlayTest, AFinishedVideoSkipsTheLevelAndOpensTheNext) {
    engine->prefs().setInt(GC::unlockedLevels, 3);
    failAndOfferSkip(3);
    AdLedger::get().setNextResult(ShowResult::Finished);
    press(kUnlock + std::string("/WatchBtn"));
    runUntilScene("LevelSelection");
    ASSERT_EQ(engine->sceneName(), "LevelSelection");
    EXPECT_EQ(GC::activeLevel, 4);
    EXPECT_EQ(engine->prefs().getInt(GC::unlockedLevels), 4);
    engine->frame();
    EXPECT_FALSE(obj("/Canvas/SecondLevels/Level4/Lock").activeSelf()) << "level 4 is playable";
    EXPECT_TRUE(on("/Canvas/SecondLevels")) << "the list opens where level 4 is";
    EXPECT_TRUE(obj("/Canvas/FirstLevels/Level3/Skipped").activeSelf());
    EXPECT_FALSE(obj("/Canvas/FirstLevels/Level3/Complete").activeSelf()) << "skipped, not won";
    // Level n uses bit n - 1: level 3 gives 1 << 2, which is 0b100.
    EXPECT_EQ(engine->prefs().getInt(GC::skippedLevels), 0b100);
    bool logged = false;
    for (auto& e : AnalyticsSdk::get().events())
        logged = logged || e.id == "RewardedVideo:MivoSkipLevel:3";
    EXPECT_TRUE(logged);
}

// A skip marks only a level not won before, and winning it later takes the mark away.
TEST_F(RewardedPlayTest, ASkipMarksALevelUntilItIsWon) {
    struct Case {
        const char* name;
        int unlocked;  // before the skip of level 2
        int marks;     // skippedLevels after it
    };
    // Level 2 with 5 levels open has been won already, so no bit is set; with 2 open it is the
    // newest level and gets bit 1.
    for (const Case& c : {Case{"won before", 5, 0}, Case{"not won yet", 2, 0b10}}) {
        SCOPED_TRACE(c.name);
        GC::restoreProgramStart();
        engine->prefs().setInt(GC::unlockedLevels, c.unlocked);
        // Clears the marks, so the second case's bits cannot come from the first.
        engine->prefs().deleteKey(GC::skippedLevels);
        failAndOfferSkip(2);
        press(kUnlock + std::string("/WatchBtn"));
        runUntilScene("LevelSelection");
        ASSERT_EQ(engine->sceneName(), "LevelSelection");
        EXPECT_EQ(engine->prefs().getInt(GC::skippedLevels), c.marks);
    }
    start(2);
    // The loop ends with level 2 marked and the skip having opened level 3. The win clears the bit
    // and leaves the count at 3.
    gpm().LevelComplete();
    EXPECT_EQ(engine->prefs().getInt(GC::skippedLevels), 0);
    EXPECT_EQ(engine->prefs().getInt(GC::unlockedLevels), 3) << "a replay opens nothing new";
}

TEST_F(RewardedPlayTest, NoVideoNoSkip) {
    struct Case {
        const char* name;
        std::optional<ShowResult> result;  // none: no video ready
        const char* message;
    };
    const Case cases[] = {
        {"skipped", ShowResult::Skipped, "No Reward At the Moment Or No Internet!"},
        {"failed", ShowResult::Failed, "No Reward At the Moment Or No Internet!"},
        {"not ready", std::nullopt, "No Reward At the Moment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GC::restoreProgramStart();
        engine->prefs().setInt(GC::unlockedLevels, 2);
        // Fill is set before the level starts, so the not-ready case has no video to load.
        AdLedger::get().setFill(AdKind::Video, c.result.has_value());
        failAndOfferSkip(2);
        if (c.result) AdLedger::get().setNextResult(*c.result);
        press(kUnlock + std::string("/WatchBtn"));
        // Gives a wrongly granted skip time to change the scene before the checks.
        engine->runSeconds(0.5);
        EXPECT_EQ(engine->sceneName(), "GamePlay");
        EXPECT_EQ(rewardText(), c.message);
        EXPECT_EQ(GC::activeLevel, 2);
        EXPECT_EQ(engine->prefs().getInt(GC::unlockedLevels), 2);
        EXPECT_TRUE(on(kUnlock));
        EXPECT_TRUE(on(kFail));
    }
}

// The restart that shows an interstitial first does not step back a level.
TEST_F(RewardedPlayTest, RestartWithAnAdAfterACompletedLevelStartsTheNextOne) {
    struct Case {
        bool complete;
        int loads;
    };
    // Level 2 won restarts as level 3, while level 2 failed restarts as level 2.
    for (const Case& c : {Case{true, 3}, Case{false, 2}}) {
        SCOPED_TRACE(c.complete ? "complete" : "failed");
        GC::restoreProgramStart();
        engine->prefs().setInt(GC::unlockedLevels, 2);
        start(2);
        if (c.complete)
            gpm().LevelComplete();
        else
            gpm().GameOver();
        // Taken after the level ends and before the press, so only the request made by the restart
        // is counted.
        const int shows = interstitialRequests();
        if (c.complete)
            press("/HUD/LevelCompletePanel/NextBtn");
        else
            gpm().restartGameWithAd();
        EXPECT_EQ(interstitialRequests(), shows + 1);
        engine->frame();
        EXPECT_EQ(engine->sceneName(), "GamePlay");
        // A time scale left at 0 by the finished level would freeze the new one.
        EXPECT_EQ(engine->timeScale(), 1.0f);
        EXPECT_EQ(GC::activeLevel, c.loads);
    }
}

TEST_F(RewardedPlayTest, LeavingWithAnAdShowsItFirst) {
    start(4);
    gpm().GameOver();
    const int shows = interstitialRequests();
    press(kFail + std::string("/MainMenuBtn"));
    EXPECT_EQ(interstitialRequests(), shows + 1);
    runUntilScene("MainMenu");
    EXPECT_EQ(engine->sceneName(), "MainMenu");
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

// The mobile ads SDK's rewarded ad: one load per run, 1 s after the first
// object starts; its reward depends on the scene of that object.
class RewardedVideoTest : public test::GamePlaySceneFixture {
protected:
    std::string scene(int activeScene) {
        // Appended, not added: GCC 12 misreads `literal + std::string` here (-Wstringop-overread).
        std::string s =
            R"({"name": "T", "objects": [{"name": "RV", "components": [{"type": "RewardedVideo", "activeScene": )";
        s += std::to_string(activeScene);
        s += "}]}]}";
        return s;
    }
    int count(const std::string& action) {
        int n = 0;
        for (auto& r : AdLedger::get().records()) n += r.action == action;
        return n;
    }
    bool logged(const std::string& line) { return engine->log().contains(line); }
    void watchToTheEnd() {
        // The result has to be queued before the show call that consumes it; half a second then
        // lets the ad finish and the reward act.
        AdLedger::get().setNextResult(ShowResult::Finished);
        auto* rv = engine->findObjectOfType<RewardedVideo>();
        ASSERT_NE(rv, nullptr);
        rv->ShowRewardedAd();
        engine->runSeconds(0.5);
    }
};

TEST_F(RewardedVideoTest, LoadsOnceASecondAfterTheFirstStart) {
    loadScene(scene(0));
    // 0.9 s is just short of the one-second delay and the further 0.2 s goes past it, so the two
    // counts bracket the request.
    engine->runSeconds(0.9);
    EXPECT_EQ(count("rewarded.create"), 0);
    engine->runSeconds(0.2);
    EXPECT_EQ(count("rewarded.create"), 1);
    EXPECT_EQ(RewardedVideo::adUnitId, RewardedVideo::NorvaRewardedVideoID);
    loadScene(scene(3));
    engine->runSeconds(2);
    EXPECT_EQ(count("rewarded.create"), 1) << "never reloaded in the run";
    EXPECT_TRUE(logged("RewardedAdLoaded event received"));
}

TEST_F(RewardedVideoTest, ShowingBeforeTheLoadOnlySaysSo) {
    loadScene(scene(3));
    // Called with no engine time run since the scene load, so the delayed request has not been
    // made yet.
    engine->findObjectOfType<RewardedVideo>()->ShowRewardedAd();
    EXPECT_TRUE(logged("Rewarded ad is not ready yet"));
    EXPECT_EQ(count("rewarded.show"), 0);
}

TEST_F(RewardedVideoTest, InPlayTheRewardSkipsTheLevel) {
    engine->prefs().setInt(GC::unlockedLevels, 3);
    start(3);
    // Covers the one-second delay and leaves 0.7 s for the load itself.
    engine->runSeconds(1.7);
    watchToTheEnd();
    EXPECT_TRUE(logged("onSuccess: GP"));
    EXPECT_EQ(GC::activeLevel, 4);
    EXPECT_EQ(engine->prefs().getInt(GC::unlockedLevels), 4);
    EXPECT_EQ(engine->sceneName(), "LevelSelection");
}

TEST_F(RewardedVideoTest, AnAdLoadedInAMenuRewardsNothingInPlay) {
    loadScene(scene(1));
    engine->runSeconds(1.7);
    // The ad from the menu scene is carried into play. Its reward follows the scene that loaded
    // it, so it logs SS and leaves level 2 running.
    start(2);
    watchToTheEnd();
    EXPECT_TRUE(logged("onSuccess: SS"));
    EXPECT_FALSE(logged("onSuccess: GP"));
    EXPECT_EQ(GC::activeLevel, 2);
    EXPECT_EQ(engine->sceneName(), "GamePlay");
}

// The ad outlives the gameplay scene that loaded it: a reward after a restart
// goes to the gameplay scene on screen instead of to the one unloaded.
TEST_F(RewardedVideoTest, ARewardAfterARestartReachesTheSceneOnScreen) {
    engine->prefs().setInt(GC::unlockedLevels, 5);
    start(5);
    engine->runSeconds(1.7);
    // The reward has to act on the scene loaded here: level 5 becomes 6 and no error line appears.
    start(5);
    watchToTheEnd();
    EXPECT_TRUE(logged("onSuccess: GP"));
    EXPECT_EQ(GC::activeLevel, 6);
    EXPECT_EQ(engine->sceneName(), "LevelSelection");
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct

/*
 * Plays levels of the game-play scene and checks what its manager does to the run-wide
 * GameConstants, the saved preferences, the HUD panels, the time scale and the reported events. A
 * test sets up preferences or statics, calls start with a level, then calls the manager, presses a
 * HUD button by its path or advances frames, and reads the result from that same shared state.
 * Statics and recorded events can outlast a scene, so several looping tests restore the program's
 * start values and compare with counts taken beforehand. The second fixture runs on a temporary
 * copy of the assets with empty menu screens, so that leaving the scene can succeed or be made to
 * fail.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "mission/GamePlayFixture.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RewardedVideoAds.h"
#include "platform/ui/UiSystem.h"
#include "services/OrvoAdsManager.h"

namespace ct {
namespace {

using GC = GameConstants;

// The helpers scan the complete event or ad record on each call, so results add up over several
// scene starts in one test. Take a count beforehand when only new entries matter.
class GamePlayManagerTest : public test::GamePlayFixture {
protected:
    // Returns the scores of the progression events with this id, in the order they were sent. The
    // score is the level number, so starting level 2 and restarting it gives "2", "2".
    std::vector<std::string> progression(const char* status) {
        std::vector<std::string> out;
        for (auto& e : AnalyticsSdk::get().events())
            if (e.kind == "progression" && e.id == status) out.push_back(std::to_string(e.score));
        return out;
    }
    std::vector<std::string> designEvents() {
        std::vector<std::string> out;
        for (auto& e : AnalyticsSdk::get().events())
            if (e.kind == "design") out.push_back(e.id);
        return out;
    }
    int adCount(const std::string& action) {
        int n = 0;
        // The comparison binds tighter than the addition, so each matching record adds 1 and each
        // other record adds 0.
        for (auto& r : AdLedger::get().records()) n += r.action == action;
        return n;
    }
};

TEST_F(GamePlayManagerTest, SceneStartResetsTheLevelAndReports) {
    // Every value set before the start differs from its reset value, so a reset that gets lost
    // shows up below. The civilian kill count is the exception that has to survive.
    GC::isLevelComplete = GC::isLevelFail = GC::firstObjectiveCleared = true;
    GC::enemyDeadCount = 5;
    GC::policeCarMax = GC::swatCarMax = 2;
    GC::pauseCheck = GC::grenadeCheck = GC::enterCarCheck = true;
    GC::activeCivilians = 9;
    GC::civilianDeadCount = 4;
    engine->setTimeScale(0.0f);
    start(3);

    EXPECT_FALSE(GC::isLevelComplete || GC::isLevelFail || GC::firstObjectiveCleared);
    EXPECT_EQ(GC::enemyDeadCount + GC::policeCarMax + GC::swatCarMax, 0);
    EXPECT_FALSE(GC::pauseCheck || GC::grenadeCheck || GC::enterCarCheck);
    EXPECT_EQ(GC::activeCivilians, 0);
    EXPECT_EQ(GC::civilianDeadCount, 4) << "kills of the run count on";
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_EQ(engine->app().orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(gpm().activeGun, 5);
    EXPECT_EQ(gpm().ammoManager.get(), obj("/Player").getComponent<AmmoManager>());
    EXPECT_TRUE(RewardedVideoAds::isInitialized());
    EXPECT_EQ(designEvents(), std::vector<std::string>{"screenName:GamePlay:3"});
    EXPECT_EQ(progression("Start"), std::vector<std::string>{"3"});
    // An assertion that stops the test, because the next check dereferences this pointer.
    ASSERT_TRUE(OrvoAdsManager::interstitial);
    EXPECT_EQ(OrvoAdsManager::interstitial->unitId(), OrvoAdsManager::NorvaGPInterstitialID)
        << "the scene's ad manager initialised before the hub loaded";
    EXPECT_TRUE(on(kHud + std::string("/Tutorial")));
    EXPECT_TRUE(onSelf("/HUD/LevelCompletePanel/NextBtn"));
    EXPECT_EQ(errors(), "");
}

TEST_F(GamePlayManagerTest, MusicCarriedIntoTheSceneIsTurnedDown) {
    GameObject& music = engine->createObject("Music");
    music.setTag("Music");
    auto& source = music.addComponent<AudioSource>();
    source.playOnAwake = false;
    // Keeps the object alive through the scene load in start, so the level finds music that it did
    // not create itself.
    engine->dontDestroyOnLoad(music);
    start(2);
    EXPECT_FLOAT_EQ(source.volume, 0.3f);
}

TEST_F(GamePlayManagerTest, TheLastTwoLevelsHideNextAndDismissedTutorialStaysHidden) {
    // A stored 1 means the tutorial was dismissed earlier; its close button writes the same value.
    engine->prefs().setInt(GC::tutorial, 1);
    for (int level : {8, 9, 10}) {
        SCOPED_TRACE(level);
        start(level);
        EXPECT_EQ(onSelf("/HUD/LevelCompletePanel/NextBtn"), level == 8);
        EXPECT_FALSE(onSelf("/HUD/Tutorial"));

        // The card's top row closes up round what it shows: equal gaps, centred on the card.
        gpm().LevelComplete();
        // Completion stops the time scale, yet a frame still has to run before the layout is read
        // with the panel open.
        engine->frame();
        ScreenRect card;
        std::vector<ScreenRect> row;
        for (const UiElement& e : UiSystem::get().layout()) {
            const std::string p = e.object->path();
            if (p == kCompletePanel) card = e.rect;
            for (const char* b : {"RestartBtn", "NextBtn", "CharactersBtn", "MainMenuBtn"})
                if (p == std::string(kCompletePanel) + "/" + b) row.push_back(e.rect);
        }
        // Stops here on a wrong button count, since the checks below index the first two entries
        // and use both ends of the row.
        ASSERT_EQ(row.size(), level == 8 ? 4u : 3u);
        // The layout gives no promise of left-to-right order, so the buttons are sorted by left
        // edge to make neighbours adjacent.
        std::sort(row.begin(), row.end(),
                  [](const ScreenRect& a, const ScreenRect& b) { return a.min.x < b.min.x; });
        // Compares each later step between left edges with the first one: one comparison for three
        // buttons, two for four. The tolerance is one unit.
        for (size_t k = 1; k + 1 < row.size(); ++k)
            EXPECT_NEAR(row[k + 1].min.x - row[k].min.x, row[1].min.x - row[0].min.x, 1.0f) << k;
        // The middle of the row is the mean of the first button's left edge and the last one's
        // right edge, which must fall on the card's centre.
        EXPECT_NEAR((row.front().min.x + row.back().max().x) * 0.5f, card.center().x, 1.0f);
    }
}

TEST_F(GamePlayManagerTest, SetTutorialSavesAndHides) {
    start(2);
    press("/HUD/Tutorial/CloseBtn");
    // The dismissal has to reach the saved preferences and not just hide the card, or the tutorial
    // would return with the next level.
    EXPECT_EQ(pref(GC::tutorial), 1);
    EXPECT_FALSE(on("/HUD/Tutorial"));
}

TEST_F(GamePlayManagerTest, CashLabelFollowsTheStore) {
    start(2);
    // The store is written without telling the manager, so the label can only be right if it is
    // refreshed from the store by the next frame.
    engine->prefs().setInt(GC::currency, 1250);
    engine->frame();
    EXPECT_EQ(gpm().playerCash->text, "1250");
}

// Whichever ending comes first wins. The second call must add no event, no ad attempt, no panel
// and no change of level.
TEST_F(GamePlayManagerTest, GameOverAndLevelCompleteExcludeEachOther) {
    for (bool failFirst : {true, false}) {
        SCOPED_TRACE(failFirst ? "fail first" : "complete first");
        GC::restoreProgramStart();
        engine->log().clear();
        // With level 4 as the highest open level, a completion moves the active level to 5, while
        // a failure leaves it at 4.
        engine->prefs().setInt(GC::unlockedLevels, 4);
        start(4);
        // Taken after the start, because starting a level reports events of its own.
        const size_t before = AnalyticsSdk::get().events().size();
        // An attempt to show an interstitial that has not loaded leaves this line in the log, so
        // counting the line counts the attempts.
        const int shows = logCount("Interstitial is not ready yet");
        if (failFirst) {
            gpm().GameOver();
            gpm().LevelComplete();
        } else {
            gpm().LevelComplete();
            gpm().GameOver();
        }
        EXPECT_EQ(on(kFailPanel), failFirst);
        EXPECT_EQ(on(kCompletePanel), !failFirst);
        EXPECT_EQ(AnalyticsSdk::get().events().size(), before + 1);
        EXPECT_EQ(logCount("Interstitial is not ready yet"), shows + 1);
        EXPECT_EQ(GC::activeLevel, failFirst ? 4 : 5);
        EXPECT_EQ(engine->timeScale(), 0.0f);
        EXPECT_FALSE(on(kMainCanvas));
        EXPECT_FALSE(on(kMinimap));
        EXPECT_EQ(logCount("Game Over False"), failFirst ? 1 : 0);
    }
}

TEST_F(GamePlayManagerTest, CompletionReportsTheLevelJustPlayed) {
    engine->prefs().setInt(GC::unlockedLevels, 1);
    start(1);
    gpm().LevelComplete();
    // LevelComplete also moves the active level on to 2, so the report must use the number from
    // before that step.
    EXPECT_EQ(progression("Complete"), std::vector<std::string>{"1"});
    EXPECT_TRUE(GC::isLevelComplete);
    EXPECT_EQ(GC::activeLevel, 2);
}

// Level 2 with 2 open moves on to 3 and opens it. Level 2 with 5 open also moves on to 3 but must
// leave 5 stored, or replaying an old level would lock later ones again.
TEST_F(GamePlayManagerTest, NextLevelOpensOnlyPastTheHighestOpenLevel) {
    struct Case {
        int level;
        int unlocked;  // -1: key missing
        int level2, unlocked2;
        bool logged;
    };
    const Case cases[] = {
        {2, 2, 3, 3, true},   // the highest open level opens the next
        {2, 5, 3, 5, false},  // an older level opens nothing
        {3, -1, 4, 4, true},  // a missing key reads as 0
        {9, 9, 10, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Wipes the value stored by the previous case; without this the missing-key case would
        // still find one.
        engine->prefs().deleteAll();
        engine->log().clear();
        if (c.unlocked >= 0) engine->prefs().setInt(GC::unlockedLevels, c.unlocked);
        start(c.level);
        gpm().nextLevel();
        EXPECT_EQ(GC::activeLevel, c.level2);
        EXPECT_EQ(pref(GC::unlockedLevels), c.unlocked2);
        // The "temp:" line is expected only when a new level is opened, so it tells the two
        // branches apart even though both advance the active level.
        EXPECT_EQ(engine->log().contains("temp: " + std::to_string(c.level2)), c.logged);
        GC::restoreProgramStart();
    }
}

TEST_F(GamePlayManagerTest, HealthAtOneFailsOnTheNextFrame) {
    // The limit is inclusive: 1.0 and 0.0 fail the level, and 1.01 lies just above the limit and
    // does not.
    for (float hp : {1.0f, 0.0f, 1.01f}) {
        SCOPED_TRACE(hp);
        GC::restoreProgramStart();
        start(2);
        gpm().health->value = hp;
        // The first frame only sets the fail flag; the second one sees the flag and opens the
        // panel. Merging the two steps would break the check between them.
        engine->frame();
        const bool fails = hp <= 1.0f;
        EXPECT_EQ(GC::isLevelFail, fails);
        EXPECT_FALSE(on(kFailPanel)) << "acted on one frame later";
        engine->frame();
        EXPECT_EQ(on(kFailPanel), fails);
        EXPECT_EQ(gpm().reverseCheck, fails);
    }
    // Three rounds were played and two failed. The record is kept across the restarts, so both
    // failures appear.
    EXPECT_EQ(progression("Fail"), (std::vector<std::string>{"2", "2"}));
}

// The kill count can jump past a target, as from 3 to 5 on level 5, so a rule has to accept any
// count at or above its target and still fire just once.
TEST_F(GamePlayManagerTest, KillCountRulesFireOnceWhenTheTargetIsReached) {
    struct Case {
        int level;
        std::vector<int> counts;  // enemyDeadCount frame by frame
        bool completes;
    };
    const Case cases[] = {
        {5, {1, 2, 3, 4}, true}, {5, {3, 5}, true},  // a grenade takes two at once
        {6, {4}, false},  // the officers' charge still stands: the level's site ends it
        {7, {3}, false},         {8, {6}, false},   {8, {7}, true},
        {9, {8, 10}, true},      {3, {20}, false},  // no rule below level 4
        {2, {20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " last " +
                     std::to_string(c.counts.back()));
        GC::restoreProgramStart();
        start(c.level);
        for (int n : c.counts) {
            // Set after the start, which zeroes the counter, and followed by a frame so that the
            // rules see each value in turn.
            GC::enemyDeadCount = n;
            engine->frame();
        }
        // The two runs bracket the two-second delay: nothing may show after 1.9 s, and at 2.1 s
        // the panel is due.
        engine->runSeconds(1.9);
        EXPECT_FALSE(on(kCompletePanel)) << "2 s after the count";
        engine->runSeconds(0.2);
        EXPECT_EQ(on(kCompletePanel), c.completes);
        EXPECT_EQ(gpm().oneTimeCheck, c.completes);
    }
}

TEST_F(GamePlayManagerTest, LevelFourRuleRunsTheScriptStepOnce) {
    engine->prefs().setInt(GC::currency, 0);
    start(4);
    // Puts the script just where the level's last kill is expected, so the rule's delayed step
    // pays 300 and completes the level.
    gpm().objectiveCount = 19;
    GC::enemyDeadCount = 4;  // from 2 to 4 in one frame
    engine->frame();
    EXPECT_TRUE(gpm().twoTimeCheck);
    // Long enough for the two-second delay to pass. Completion then resets the script counter to
    // 1, which is checked below.
    engine->runSeconds(2.1);
    EXPECT_EQ(pref(GC::currency), 300);
    EXPECT_TRUE(on(kCompletePanel));
    EXPECT_EQ(gpm().objectiveCount, 1);
    gpm().toggleComplatePanel(0);  // time runs again: no second call comes
    GC::enemyDeadCount = 6;
    // Runs longer than the rule's delay with a still higher kill count, so a second firing would
    // show as another payment, report or script step.
    engine->runSeconds(2.5);
    EXPECT_EQ(gpm().objectiveCount, 1);
    EXPECT_EQ(pref(GC::currency), 300);
    EXPECT_EQ(progression("Complete"), std::vector<std::string>{"4"});
}

TEST_F(GamePlayManagerTest, RestartAfterCompletionReplaysTheLevel) {
    engine->prefs().setInt(GC::unlockedLevels, 2);
    start(2);
    gpm().LevelComplete();
    ASSERT_EQ(GC::activeLevel, 3);
    // Completion has already advanced the active level from 2 to 3, so this restart has to step
    // back by one before it reloads.
    press("/HUD/LevelCompletePanel/RestartBtn");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_EQ(GC::activeLevel, 2);
    engine->frame();  // the reload swaps in
    engine->frame();
    EXPECT_FALSE(on(kCompletePanel));
    EXPECT_FALSE(GC::isLevelComplete);
    EXPECT_EQ(gpm().objectiveCount, 1);
    EXPECT_EQ(dialog().objText->text, "Goto Roode's Place For Next Mission");
    EXPECT_EQ(progression("Start"), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(OrvoAdsManager::interstitial->unitId(), OrvoAdsManager::NorvaGPInterstitialID);
    EXPECT_EQ(adCount("interstitial.load"), 2) << "a restart loads a fresh gameplay interstitial";
}

// A failure does not advance the level, so this restart must not step back: level 6 stays 6, where
// the completion path would go from 3 to 2.
TEST_F(GamePlayManagerTest, RestartAfterFailureKeepsTheLevel) {
    start(6);
    gpm().GameOver();
    press("/HUD/LevelFailPanel/RestartBtn");
    engine->frame();
    engine->frame();
    EXPECT_EQ(GC::activeLevel, 6);
    EXPECT_FALSE(on(kFailPanel));
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(GamePlayManagerTest, PauseFreezesAndResumeKeepsThePauseFlagABitLonger) {
    start(2);
    // The objective box has to be confirmed first, since the HUD with its pause button returns
    // only some time afterwards.
    press(kObjOk);
    engine->runSeconds(1.6);  // the HUD is back
    press("/HUD/PauseBtn");
    EXPECT_TRUE(GC::pauseCheck);
    EXPECT_EQ(engine->timeScale(), 0.0f);
    EXPECT_TRUE(on("/HUD/PausePanel"));
    EXPECT_FALSE(on(kMainCanvas));
    EXPECT_FALSE(on(kMinimap));
    const float left = timer().timeLeft;
    engine->runSeconds(3.0);
    EXPECT_EQ(timer().timeLeft, left) << "nothing counts while paused";

    press("/HUD/PausePanel/ResumeBtn");
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_TRUE(GC::pauseCheck);
    EXPECT_FALSE(on("/HUD/PausePanel"));
    EXPECT_TRUE(on(kMainCanvas));
    EXPECT_TRUE(on(kMinimap));
    // The flag must still be set 0.35 s after resuming and be clear at 0.45 s, so its release is
    // delayed and runs on the restarted clock.
    engine->runSeconds(0.35);
    EXPECT_TRUE(GC::pauseCheck);
    engine->runSeconds(0.1);
    EXPECT_FALSE(GC::pauseCheck);
}

TEST_F(GamePlayManagerTest, PanelToggles) {
    start(2);
    // For this panel 1 opens and 2 closes with a "no", unlike the completion panel below, where 0
    // closes.
    gpm().toggleConfirmPanel(1);
    EXPECT_TRUE(on("/HUD/ConfirmPanel"));
    EXPECT_FALSE(on(kMinimap));
    EXPECT_FALSE(on(kMainCanvas)) << "no pause button under the question";
    gpm().toggleConfirmPanel(2);
    EXPECT_FALSE(on("/HUD/ConfirmPanel"));
    EXPECT_TRUE(on(kMinimap)) << "answering no gives the map back";
    EXPECT_TRUE(on(kMainCanvas));

    // Time is stopped by hand here because opening the panel through the toggle does not show
    // whether it stops time itself; closing it must set the scale back to 1.
    engine->setTimeScale(0.0f);
    gpm().toggleComplatePanel(1);
    EXPECT_TRUE(on(kCompletePanel));
    EXPECT_EQ(engine->timeScale(), 0.0f);
    gpm().toggleComplatePanel(0);
    EXPECT_FALSE(on(kCompletePanel));
    EXPECT_EQ(engine->timeScale(), 1.0f);

    gpm().toggleQuestionPanel(true);
    EXPECT_TRUE(on("/HUD/QuestionPanel"));
    EXPECT_FALSE(on(kMainCanvas));
    press("/HUD/QuestionPanel/CloseBtn");
    EXPECT_FALSE(on("/HUD/QuestionPanel"));
    EXPECT_TRUE(on(kMainCanvas));
    EXPECT_TRUE(on(kMinimap));
}

TEST_F(GamePlayManagerTest, RatingPromptOnEveryThirdCompletionUntilRated) {
    start(2);
    std::vector<int> shownAt;
    for (int completion = 1; completion <= 7; ++completion) {
        // Each call with 1 counts as one completion, and the prompt appears on every third. In
        // seven calls that is 3 and 6.
        gpm().toggleRatePanel(1);
        if (on("/HUD/RateUsPanel")) shownAt.push_back(completion);
        // Closes the prompt so that the next round does not take a panel left open for a new one.
        gpm().toggleRatePanel(0);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6}));

    // The count is run-wide: two completions in one scene, the third in the next.
    GC::rateUsCount = 0;
    // These two calls bring the count to 2. The new scene must not clear it, so the completion
    // there is the third and opens the prompt.
    gpm().toggleRatePanel(1);
    gpm().toggleRatePanel(1);
    engine->prefs().setInt(GC::unlockedLevels, 2);
    start(2);
    gpm().LevelComplete();
    EXPECT_TRUE(on("/HUD/RateUsPanel"));
    EXPECT_FALSE(on(kMinimap));

    press("/HUD/RateUsPanel/RateBtn");
    EXPECT_FALSE(on("/HUD/RateUsPanel"));
    EXPECT_EQ(pref(GC::rateUs), 1);
    ASSERT_FALSE(engine->app().opened().empty());
    EXPECT_EQ(engine->app().opened().back(), GC::rateUsLink);
    // Six further completions would have given two prompts, so this covers more than one full
    // cycle after rating.
    for (int i = 0; i < 6; ++i) {
        gpm().toggleRatePanel(1);
        EXPECT_FALSE(on("/HUD/RateUsPanel"));
    }
    EXPECT_EQ(GC::rateUsCount, 0);
}

// Each lower bound is exclusive: exactly 1 minute still belongs to GreaterThanZero and exactly 5
// to GreaterThanFour. Zero and negative times give an empty name, not a null pointer.
TEST_F(GamePlayManagerTest, MinutesBuckets) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, ""},
        {-1.0f, ""},
        {0.5f, "MinutesPlayed:GreaterThanZero"},
        {1.0f, "MinutesPlayed:GreaterThanZero"},
        {1.5f, "MinutesPlayed:GreaterThanOne"},
        {2.5f, "MinutesPlayed:GreaterThanTwo"},
        {3.01f, "MinutesPlayed:GreaterThanThree"},
        {5.0f, "MinutesPlayed:GreaterThanFour"},
        {5.01f, "MinutesPlayed:GreaterThanFive"},
        {90.0f, "MinutesPlayed:GreaterThanFive"},
    };
    for (auto [minutes, name] : cases)
        EXPECT_STREQ(GamePlayManager::minutesBucket(minutes), name) << minutes;
}

TEST_F(GamePlayManagerTest, QuitReportsScaledPlayTime) {
    struct Case {
        double seconds;
        const char* event;  // "" for none
    };
    const Case cases[] = {
        {30.0, "GamePlay:MinutesPlayed:GreaterThanZero:0.5"},
        {300.0, "GamePlay:MinutesPlayed:GreaterThanFour:5"},
        {150.0, "GamePlay:MinutesPlayed:GreaterThanTwo:2.5"},
        {0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each case ends by quitting the engine, so the fixture is rebuilt by hand to begin again
        // with the clock at zero. The framework's own TearDown then closes the last case.
        TearDown();
        SetUp();
        start(2);
        gpm().pauseGame();  // paused time does not count
        engine->runSeconds(20.0);
        gpm().resumeGame();
        // Passes the whole play time in one long frame: 30 s become 0.5 minutes, 150 s become 2.5.
        if (c.seconds > 0) engine->frame(c.seconds);
        // Confirms that the 20 s spent paused added nothing before the reported minutes are
        // checked.
        ASSERT_DOUBLE_EQ(engine->time(), c.seconds);
        const size_t before = AnalyticsSdk::get().events().size();
        engine->quit();
        auto design = designEvents();
        if (*c.event) {
            ASSERT_EQ(AnalyticsSdk::get().events().size(), before + 1);
            EXPECT_EQ(design.back(), c.event);
        } else {
            EXPECT_EQ(AnalyticsSdk::get().events().size(), before);
        }
    }
}

// Leaving the scene, with stand-in scenes to arrive in.
class GamePlayExitTest : public GamePlayManagerTest {
protected:
    // The asset copy is finished and config points at it before the base SetUp runs, because the
    // scene is to load from the copy.
    void SetUp() override {
        namespace fs = std::filesystem;
        // The process id too: other checkouts may run this test at the same moment.
        dir_ = fs::temp_directory_path() /
               ("ct-exit-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // Clears whatever an aborted run with the same test name and process id may have left
        // behind.
        fs::remove_all(dir_);
        // Everything the game ships but the other screens, which stand-ins replace.
        const fs::path real = GamePlayManagerTest::assetsDir();
        fs::copy(real, dir_, fs::copy_options::recursive);
        for (auto& e : fs::directory_iterator(dir_ / "scenes"))
            if (e.path().filename() != "GamePlay.json") fs::remove(e.path());
        // Each screen gets a valid scene with a name and no objects, enough to arrive in and to be
        // recognised by name.
        for (const char* s : {"MainMenu", "LevelSelection", "CharacterSelection"})
            std::ofstream(dir_ / "scenes" / (std::string(s) + ".json"))
                << R"({"name": ")" << s << R"(", "objects": []})";
        config.assetsDir = dir_.string();
        GamePlayManagerTest::SetUp();
    }
    // The scene is torn down first and its files are deleted afterwards, so nothing is removed
    // while the game still runs on it.
    void TearDown() override {
        GamePlayManagerTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(GamePlayExitTest, ExitsLoadTheirScenes) {
    struct Case {
        const char* button;
        const char* scene;
        float timeScale;  // after leaving a fail panel
        bool interstitial;
    };
    const Case cases[] = {
        {"/HUD/LevelFailPanel/MainMenuBtn", "MainMenu", 1.0f, true},
        {"/HUD/LevelFailPanel/LevelsBtn", "LevelSelection", 0.0f, false},
        {"/HUD/LevelCompletePanel/LevelsBtn", "LevelSelection", 0.0f, false},
        {"/HUD/LevelCompletePanel/CharactersBtn", "CharacterSelection", 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        GC::restoreProgramStart();
        start(3);
        gpm().GameOver();
        // GameOver opens only the fail panel and blocks a completion, so the other panel is
        // switched on by hand to make its buttons pressable.
        obj(kCompletePanel).setActive(true);
        const int shows = logCount("Interstitial is not ready yet");
        press(c.button);
        engine->frame();
        EXPECT_EQ(engine->sceneName(), c.scene);
        // The fail state left time stopped. The main menu exit sets it running again, while the
        // other exits carry the 0 into the next scene.
        EXPECT_EQ(engine->timeScale(), c.timeScale);
        EXPECT_EQ(logCount("Interstitial is not ready yet"), shows + (c.interstitial ? 1 : 0));
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(GamePlayExitTest, AnExitWhoseSceneFailsToLoadLeavesTheGameAsItWas) {
    namespace fs = std::filesystem;
    // Two kinds of failed load are covered: the main menu's file is missing, and the level
    // selection's file exists but does not parse.
    fs::remove(dir_ / "scenes" / "MainMenu.json");
    std::ofstream(dir_ / "scenes" / "LevelSelection.json") << "{ not json";
    struct Case {
        const char* panel;
        const char* button;
        bool complete;  // left from the complete panel, with the next level chosen
    };
    const Case cases[] = {
        {"/HUD/PausePanel", "/HUD/PausePanel/MainMenuBtn", false},
        {"/HUD/ConfirmPanel", "/HUD/ConfirmPanel/YesBtn", false},
        {kFailPanel, "/HUD/LevelFailPanel/LevelsBtn", false},
        {kCompletePanel, "/HUD/LevelCompletePanel/MainMenuBtn", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        GC::restoreProgramStart();
        // With level 3 as the highest open level, the completion case moves on to 4, and the
        // failed exit must leave that 4 alone.
        engine->prefs().setInt(GC::unlockedLevels, 3);
        start(3);
        if (c.complete)
            gpm().LevelComplete();
        else if (std::string(c.panel) == kFailPanel)
            gpm().GameOver();
        else if (std::string(c.panel) == "/HUD/PausePanel")
            gpm().pauseGame();
        else
            gpm().toggleConfirmPanel(1);
        // Read after the panel has opened, so the comparison is with the state the player was in
        // when pressing the button.
        const float scale = engine->timeScale();
        const int level = GC::activeLevel;
        engine->log().clear();
        press(c.button);
        // A scene change takes a frame or two to swap in, so three frames would reveal one that
        // went through after all.
        engine->runFrames(3);
        EXPECT_EQ(engine->sceneName(), "GamePlay");
        EXPECT_EQ(engine->timeScale(), scale) << "no running on under the panel";
        EXPECT_EQ(GC::activeLevel, level);
        EXPECT_TRUE(on(c.panel));
        EXPECT_NE(errors(), "") << "the failed load is reported";
    }
}

}  // namespace
}  // namespace ct

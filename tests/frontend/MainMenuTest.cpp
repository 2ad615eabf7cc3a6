/*
 * Plays the main menu as a user would: a test loads a scene with show, presses buttons by path or
 * sends keys, then compares panels, stored preferences, the ad ledger, the log and opened
 * addresses with what it expects. Ledger, log and sound counts add up over a test, so most checks
 * take a count first and look at the difference. Several tests store GC::privacy as 1 before the
 * menu loads, because otherwise the consent panel opens and holds off the back key. The last test
 * follows the music object from scene to scene.
 */
#include "frontend/BgSoundController.h"
#include "frontend/FrontendFixture.h"
#include "frontend/Marketing.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/ButtonNavigator.h"
#include "platform/ui/Image.h"

namespace ct {
namespace {

using GC = GameConstants;

constexpr const char* kPrivacy = "/Canvas/PrivacyPanel";
constexpr const char* kExit = "/Canvas/ExitPanel";

class MainMenuTest : public test::FrontendFixture {
protected:
    // The back key, and whether it opened the exit screen with an interstitial.
    bool backOpensExit() {
        // A request ends either as a show in the ledger or as the log line when no ad is ready.
        // Adding the two makes the count independent of whether an ad has loaded by now.
        const int shows = ledger("interstitial.show") + logCount("Interstitial is not ready yet");
        key("escape");
        const bool opened = on(kExit);
        const int after = ledger("interstitial.show") + logCount("Interstitial is not ready yet");
        EXPECT_EQ(after, shows + (opened ? 1 : 0))
            << "one interstitial request per press that opens it";
        // On true the exit panel is still up. A caller that later expects false must press NoBtn
        // first, since the helper looks at the panel and not at what changed.
        return opened;
    }
};

TEST_F(MainMenuTest, FirstStartSeedsTheOpenLevelWithoutTouchingALaterOne) {
    show("MainMenu");
    EXPECT_EQ(pref(GC::unlockedLevels), 1);
    // 5 differs from the seed, so a menu that wrote its 1 on every visit would be caught by the
    // second show.
    engine->prefs().setInt(GC::unlockedLevels, 5);
    show("MainMenu");
    EXPECT_EQ(pref(GC::unlockedLevels), 5);
}

TEST_F(MainMenuTest, WithoutConsentTheBackKeyIsOffUntilAccepted) {
    show("MainMenu");
    EXPECT_TRUE(on(kPrivacy)) << "the consent panel opens with the menu";
    EXPECT_FALSE(backOpensExit());
    press(kPrivacy + std::string("/Box/AcceptBtn"));
    EXPECT_FALSE(on(kPrivacy));
    EXPECT_EQ(pref(GC::privacy), 1);
    // The flag is true here while the panel is hidden, so it does not mirror the panel's
    // visibility. After declining it is false.
    EXPECT_TRUE(GC::policyPanelOn);
    EXPECT_TRUE(backOpensExit());
    // Twice while it is up: two shows, two fresh loads, still up.
    const int loads = ledger("interstitial.create");
    EXPECT_TRUE(backOpensExit());
    // The baseline was taken after the first press, so this is the load that follows the second
    // one alone.
    EXPECT_EQ(ledger("interstitial.create"), loads + 1);
    press(kExit + std::string("/Box/NoBtn"));
    EXPECT_FALSE(on(kExit));

    // A later visit and a later run start with the panel hidden.
    show("MainMenu");
    EXPECT_FALSE(on(kPrivacy));
    // Acts as a new run inside the same test: the panel must now stay hidden because of the stored
    // consent, not because of a flag left in memory.
    GC::restoreProgramStart();
    show("MainMenu");
    EXPECT_FALSE(on(kPrivacy));
    EXPECT_TRUE(backOpensExit());
}

TEST_F(MainMenuTest, DecliningHidesThePanelButLeavesConsentUnset) {
    show("MainMenu");
    press(kPrivacy + std::string("/Box/DeclineBtn"));
    EXPECT_FALSE(on(kPrivacy));
    EXPECT_FALSE(GC::policyPanelOn);
    // pref gives -1 for a key without a value, so a refusal saved as 0 would fail here.
    EXPECT_EQ(pref(GC::privacy), -1) << "nothing stored";
    EXPECT_FALSE(backOpensExit()) << "the back key stays off for this visit";
    show("MainMenu");
    EXPECT_TRUE(on(kPrivacy)) << "asked again on the next visit";
}

TEST_F(MainMenuTest, TheCloseToggleSettlesTheQuestionForTheRunOnly) {
    show("MainMenu");
    press(kPrivacy + std::string("/Box/CloseBtn"));
    EXPECT_FALSE(on(kPrivacy));
    // Unlike declining, closing turns the back key on for this visit, although nothing is stored
    // in either case.
    EXPECT_TRUE(backOpensExit());
    // The call above left the exit panel open. Without this press the check after reopening the
    // consent panel would find it still up and report true.
    press(kExit + std::string("/Box/NoBtn"));
    press("/Canvas/PrivacyBtn");
    EXPECT_TRUE(on(kPrivacy));
    EXPECT_FALSE(backOpensExit()) << "reopened, the panel is in the way again";
    EXPECT_EQ(pref(GC::privacy), -1);
}

TEST_F(MainMenuTest, ButtonsLeadToTheirScreens) {
    struct Case {
        const char* button;
        const char* scene;
        bool interstitial;
    };
    const Case cases[] = {
        {"/Canvas/PlayBtn", "LevelSelection", true},
        {"/Canvas/HeroesBtn", "CharacterSelection", false},
        {"/Canvas/CarsBtn", "VehicleSelection", true},
    };
    engine->prefs().setInt(GC::privacy, 1);
    // Each case loads the menu again, because the press before it went to another scene.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        show("MainMenu");
        // Both baselines are taken after the load and before the press, so neither earlier cases
        // nor the menu's own start count towards this button.
        const int shows = ledger("interstitial.show") + logCount("Interstitial is not ready yet");
        const int clicks = plays("/Sounds/BtnSound");
        press(c.button);
        EXPECT_TRUE(reach(c.scene));
        EXPECT_EQ(plays("/Sounds/BtnSound"), clicks + 1);
        EXPECT_EQ(ledger("interstitial.show") + logCount("Interstitial is not ready yet"),
                  shows + (c.interstitial ? 1 : 0));
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(MainMenuTest, StoreButtonsOpenTheirPages) {
    struct Case {
        const char* button;
        std::string url;  // empty: nothing opens
    };
    const Case cases[] = {
        {"/Canvas/RateBtn", GC::rateUsLink},
        {"/Canvas/MoreBtn", GC::moreAppsLink},
        {"/Canvas/Promo1", GC::storeDetailsAddress + "com.croaktown.frogracer"},
        {"/Canvas/Promo3", GC::storeDetailsAddress + "com.croaktown.toadcity"},
    };
    engine->prefs().setInt(GC::privacy, 1);
    show("MainMenu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const size_t before = engine->app().opened().size();
        press(c.button);
        // Stops the test when nothing opened; otherwise back() would read an empty list or compare
        // the page of the case before.
        ASSERT_EQ(engine->app().opened().size(), before + 1);
        EXPECT_EQ(engine->app().opened().back(), c.url);
    }
    // Any other promotion number only says so.
    auto* row = engine->findObjectOfType<Marketing>();
    ASSERT_NE(row, nullptr);
    const size_t before = engine->app().opened().size();
    // Calling the method directly gives it numbers on either side of Promo1 to Promo3. Both have
    // to end in the log line and leave the list of opened pages as it was.
    row->marketingLink(4);
    row->marketingLink(0);
    EXPECT_EQ(engine->app().opened().size(), before);
    EXPECT_EQ(logCount("MarketingLink Default"), 2);
    // Each promotion shows its own icon.
    EXPECT_EQ(obj("/Canvas/Promo2").getComponent<Image>()->sprite, "promo_pond");
}

TEST_F(MainMenuTest, YesQuitsAndNoKeepsPlaying) {
    engine->prefs().setInt(GC::privacy, 1);
    show("MainMenu");
    press("/Canvas/QuitBtn");
    EXPECT_TRUE(on(kExit));
    press(kExit + std::string("/Box/NoBtn"));
    EXPECT_FALSE(on(kExit));
    // Checked before the question is opened again, so a quit caused by QuitBtn or NoBtn cannot be
    // mistaken for the one YesBtn requests. The request is only recorded, which lets the test go
    // on.
    EXPECT_FALSE(engine->app().quitRequested());
    press("/Canvas/QuitBtn");
    press(kExit + std::string("/Box/YesBtn"));
    EXPECT_TRUE(engine->app().quitRequested());
}

// At the keyboard the question leans to "No": whichever arrow comes first
// lands there, and Enter before any arrow answers it too, each time it opens.
TEST_F(MainMenuTest, TheExitQuestionsKeysStartOnNo) {
    engine->prefs().setInt(GC::privacy, 1);
    show("MainMenu");
    // "left" comes twice in a row and once more at the end, so focus or state kept from an earlier
    // opening would show up.
    for (const char* first : {"right", "left", "left", "up", "down", "", "left"}) {
        SCOPED_TRACE(std::string("first key '") + first + "'");
        press("/Canvas/QuitBtn");
        ASSERT_TRUE(on(kExit));
        // A round whose string has no first character sends no arrow, so Enter meets the panel
        // just as it opened.
        if (*first) {
            key(first);
            Button* focus = ButtonNavigator::focused();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->gameObject().name(), "NoBtn");
        }
        key("return");
        EXPECT_FALSE(on(kExit));
        EXPECT_FALSE(engine->app().quitRequested());
        engine->frame();  // the menu is up again for a moment at least
    }
}

TEST_F(MainMenuTest, ReturningFromAPausedGameStartsTheClockAgain) {
    show("MainMenu");
    // Set after the first load, so that the second load is what has to bring the clock back to 1.
    engine->setTimeScale(0.0f);
    show("MainMenu");
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

// One music object plays through every load; the copies each scene carries
// remove themselves, and the gameplay scene turns it down.
TEST_F(MainMenuTest, TheMusicSurvivesLoadsAndStaysSingle) {
    show("MainMenu");
    // Kept across the loads below. Comparing it with Instance() after each one tells whether the
    // same object lived on, and comes before it is used again.
    BgSoundController* first = BgSoundController::Instance();
    ASSERT_NE(first, nullptr);
    for (const char* s : {"LevelSelection", "CharacterSelection", "VehicleSelection", "MainMenu"}) {
        SCOPED_TRACE(s);
        show(s);
        EXPECT_EQ(BgSoundController::Instance(), first);
        // The scene's own copy must already be gone when show returns; a copy removed later would
        // make this 2.
        ASSERT_EQ(engine->findAllWithTag("Music").size(), 1u);
        auto* source = first->gameObject().getComponent<AudioSource>();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FALSE(source->mute);
    }
    GC::activeLevel = 1;
    show("GamePlay");
    ASSERT_EQ(BgSoundController::Instance(), first);
    EXPECT_FLOAT_EQ(first->gameObject().getComponent<AudioSource>()->volume, 0.3f);
    // Back in any menu after a game, the music plays at the menus' own volume again.
    for (const char* s : {"MainMenu", "LevelSelection", "CharacterSelection"}) {
        SCOPED_TRACE(s);
        // Every menu gets a game of its own before it. With a single game up front, the first menu
        // would restore 0.7 and the other two would pass without doing anything.
        show("GamePlay");
        show(s);
        ASSERT_EQ(BgSoundController::Instance(), first);
        auto* source = first->gameObject().getComponent<AudioSource>();
        EXPECT_FLOAT_EQ(source->volume, 0.7f);
        EXPECT_FALSE(source->mute);
    }
}

}  // namespace
}  // namespace ct

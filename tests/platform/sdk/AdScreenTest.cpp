/*
 * Checks the on-screen card that stands in front of the game while an ad is shown: it takes
 * touches, outlives a scene load, answers buttons and keys, and reports the player's choice once.
 * The fixture switches the ledger to presenting ads and loads a scene with a button under the
 * card. Tests then load an ad, show it, run a few frames so the card is built, and act through
 * panelButton() or the key shortcuts. An ad has to be loaded again before each show, which is why
 * the loops wait at the end of each round.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Json.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedVideoAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// The window's way of showing ads: a panel the player closes.
class AdScreenTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdLedger::get().setPresentsAds(true);
        // A game button right in the middle of the screen, under any ad.
        loadScene(
            R"({"name": "Menu", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Play", "components": [
                {"type": "RectTransform", "sizeDelta": [1280, 720]},
                {"type": "Image"}, {"type": "Button"}]}]}]})",
            "Menu");
    }
    GameObject* panel() { return AdLedger::get().screen().panel(); }
    // Gives null both when no card is up and when the card has no such button, so callers can
    // check for a missing button without checking the panel first.
    Button* panelButton(const std::string& name) {
        GameObject* p = panel();
        GameObject* b = p ? p->findChild(name) : nullptr;
        return b ? b->getComponent<Button>() : nullptr;
    }
    std::shared_ptr<InterstitialAd> loadedInterstitial() {
        auto ad = InterstitialAd::create("unit-i");
        ad->loadAd(AdRequest::Builder().addKeyword("game").build());
        // The extra 0.05 s carries the clock past the load delay, so frame rounding cannot leave
        // the ad just short of loaded.
        engine->runSeconds(AdLedger::get().loadSeconds + 0.05);
        // An ASSERT returns from its function without a value, which does not compile in a
        // function returning a pointer, so this is an EXPECT.
        EXPECT_TRUE(ad->isLoaded());
        return ad;
    }
};

TEST_F(AdScreenTest, InterstitialStaysUpOverEverythingUntilClosed) {
    auto ad = loadedInterstitial();
    int closed = 0;
    ad->onAdClosed += [&] { ++closed; };
    ad->show();
    engine->runFrames(3);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(closed, 0);
    // The panel takes the touch that would have pressed the game's button.
    Button* hit = UiSystem::get().hitTest({640, 600});
    EXPECT_NE(hit, obj("/Canvas/Play").getComponent<Button>());
    ASSERT_NE(panelButton("Close"), nullptr);
    EXPECT_EQ(panelButton("Skip"), nullptr) << "an interstitial has nothing to skip";

    // A scene load right after the show (the usual order) keeps the ad up.
    ASSERT_TRUE(engine->loadSceneJson("Other", Json::parse(R"({"name": "Other", "objects": []})"),
                                      "Other.json"));
    engine->runFrames(2);
    ASSERT_NE(panel(), nullptr);

    // Two quick taps close this ad once.
    Button* close = panelButton("Close");
    EXPECT_TRUE(UiSystem::get().press(*close));
    EXPECT_TRUE(UiSystem::get().press(*close));
    EXPECT_EQ(closed, 1);
    engine->runFrames(1);
    EXPECT_EQ(panel(), nullptr);
    // The panel is gone after one frame, while its AdScreen object is only checked for after a
    // second.
    engine->runFrames(1);
    EXPECT_EQ(engine->find("AdScreen"), nullptr);
}

TEST_F(AdScreenTest, RewardedVideoEndsAsThePlayerChooses) {
    RewardedVideoAds::initialize("1234567");
    engine->runSeconds(AdLedger::get().loadSeconds + 0.05);
    struct Case {
        const char* button;
        ShowResult result;
    };
    // Both cases share one placement, so the second can start only because the wait at the end of
    // the first lets the next video load.
    for (Case c : {Case{"Skip", ShowResult::Skipped}, Case{"Finish", ShowResult::Finished}}) {
        ASSERT_TRUE(RewardedVideoAds::isReady("rewardedVideo")) << c.button;
        std::vector<ShowResult> results;
        RewardedVideoAds::show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
        engine->runFrames(10);
        EXPECT_TRUE(results.empty()) << "nothing ends while the player watches";
        Button* b = panelButton(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        EXPECT_TRUE(UiSystem::get().press(*b));
        engine->runFrames(2);
        EXPECT_EQ(results, std::vector<ShowResult>{c.result}) << c.button;
        EXPECT_EQ(panel(), nullptr);
        engine->runSeconds(AdLedger::get().loadSeconds + 0.05);
    }
}

TEST_F(AdScreenTest, HeadlessEnginesNeverBuildThePanel) {
    // Undoes the fixture's switch before the show. With no card to close, the ad closes by itself
    // within one frame.
    AdLedger::get().setPresentsAds(false);
    auto ad = loadedInterstitial();
    bool closed = false;
    ad->onAdClosed += [&] { closed = true; };
    ad->show();
    engine->runFrames(1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(panel(), nullptr);
}

// Every text on the card: what the player reads.
std::string cardText(GameObject& card) {
    std::string all;
    // The line break after each text keeps a search from matching across two neighbouring texts.
    for (Text* t : card.getComponentsInChildren<Text>(true)) all += t->text + "\n";
    return all;
}

// The card says it is an ad and nothing of the ad's insides: no unit id, no placement.
TEST_F(AdScreenTest, TheCardIsANeutralAdvertisement) {
    RewardedVideoAds::initialize("1234567");
    // The wait inside this helper also covers the video's load, so the video shown further down
    // needs no wait of its own.
    auto ad = loadedInterstitial();
    ad->show();
    engine->runFrames(2);
    ASSERT_NE(panel(), nullptr);
    std::string text = cardText(*panel());
    EXPECT_NE(text.find("Advertisement"), std::string::npos) << text;
    EXPECT_EQ(text.find("unit-i"), std::string::npos) << text;
    // The interstitial is closed and its card gone before the video is shown, so the second text
    // comes from the video's card.
    UiSystem::get().press(*panelButton("Close"));
    engine->runFrames(2);

    RewardedVideoAds::show("rewardedVideo", [](ShowResult) {});
    engine->runFrames(2);
    ASSERT_NE(panel(), nullptr);
    text = cardText(*panel());
    EXPECT_NE(text.find("Advertisement"), std::string::npos) << text;
    EXPECT_EQ(text.find("rewardedVideo"), std::string::npos) << text;
    EXPECT_NE(logCount("ad on screen: rewardedVideo"), 0) << "the log still names it";
}

// Enter and Esc answer the card, and only while one is up.
TEST_F(AdScreenTest, EnterAndEscCloseTheCard) {
    RewardedVideoAds::initialize("1234567");
    engine->runSeconds(AdLedger::get().loadSeconds + 0.05);
    EXPECT_FALSE(KeyShortcuts::claim("return")) << "no card: the key is the game's";
    // The same key can mean different things: Esc closes an interstitial, which the handler below
    // notes as Finished, but skips a rewarded video. Space is not claimed, so it stays with the
    // game and the card stays up.
    struct Case {
        bool rewarded;
        const char* key;
        std::optional<ShowResult> result;  // none: the key leaves the card up
    } cases[] = {{false, "return", ShowResult::Finished},
                 {false, "escape", ShowResult::Finished},
                 {false, "space", std::nullopt},
                 {true, "return", ShowResult::Finished},
                 {true, "escape", ShowResult::Skipped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + c.key);
        std::vector<ShowResult> results;
        std::shared_ptr<InterstitialAd> ad;
        if (c.rewarded) {
            ASSERT_TRUE(RewardedVideoAds::isReady("rewardedVideo"));
            RewardedVideoAds::show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
        } else {
            ad = loadedInterstitial();
            ad->onAdClosed += [&] { results.push_back(ShowResult::Finished); };
            ad->show();
        }
        engine->runFrames(2);
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(KeyShortcuts::claim(c.key), c.result.has_value());
        engine->runFrames(2);
        EXPECT_EQ(panel() == nullptr, c.result.has_value());
        EXPECT_EQ(results,
                  c.result ? std::vector<ShowResult>{*c.result} : std::vector<ShowResult>{});
        // Clears the card that Space left up, after the results are compared, since closing adds
        // one. It must happen within this round because the handler writes to this round's results
        // by reference. Close is an interstitial's button, which fits the one unanswered case.
        if (panel()) UiSystem::get().press(*panelButton("Close"));
        engine->runSeconds(AdLedger::get().loadSeconds + 0.05);
    }
}

}  // namespace
}  // namespace ct

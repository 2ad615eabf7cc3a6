/*
 * Checks the ad kinds against the ledger that simulates their network: loads answer after a delay,
 * fill can be switched off per kind, and the result of the next show can be chosen. Ads are
 * created, given handlers and loaded, then the engine runs until the delay is over and the test
 * compares the events. Except where a test turns presenting on, no card is shown and a full-screen
 * ad ends within a frame. The ledger is shared by all ads, so its settings and records have to
 * start fresh for each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/sdk/RewardedVideoAds.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class AdSdkTest : public test::EngineFixture {
protected:
    AdRequest request() {
        // The keyword and both placements come back out of the ledger's load record, so the first
        // test's expected detail has to match these values.
        return AdRequest::Builder()
            .addKeyword("game")
            .addMediationExtras({"net", {"P1", "P2"}})
            .build();
    }
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (auto& r : AdLedger::get().records()) out.push_back(r.action);
        return out;
    }
    // Frames of 1/60 s until the ledger's load delay is over.
    void waitForLoads() { engine->runSeconds(AdLedger::get().loadSeconds + 0.05); }
};

TEST_F(AdSdkTest, InterstitialFillsAfterDelayAndServesOneShow) {
    auto ad = InterstitialAd::create("unit-1");
    std::vector<std::string> events;
    ad->onAdLoaded += [&] { events.push_back("loaded"); };
    ad->onAdOpening += [&] { events.push_back("opening"); };
    ad->onAdClosed += [&] { events.push_back("closed"); };
    ad->loadAd(request());
    // Two frames are well inside the load delay, so neither the state nor the handlers may have
    // changed yet.
    engine->runFrames(2);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(events.empty());
    waitForLoads();
    ASSERT_TRUE(ad->isLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));

    ad->show();
    // Opening is reported during show() itself; closing waits for the next frame.
    EXPECT_EQ(events.back(), "opening");
    engine->runFrames(1);  // headless: the full-screen ad closes at once
    EXPECT_EQ(events.back(), "closed");
    EXPECT_FALSE(ad->isLoaded()) << "one load serves one show";
    ad->show();
    // The second show raises no event, so the count stays at loaded, opening and closed. Its only
    // trace is the ledger's last record, whose detail is "not loaded".
    EXPECT_EQ(events.size(), 3u);

    const auto& recs = AdLedger::get().records();
    // The load is searched for by action because the shows have added records after it.
    auto load = std::find_if(recs.begin(), recs.end(),
                             [](const AdRecord& r) { return r.action == "interstitial.load"; });
    ASSERT_NE(load, recs.end());
    EXPECT_EQ(load->detail["keywords"], Json::array({"game"}));
    EXPECT_EQ(load->detail["mediation"][0]["placements"], Json::array({"P1", "P2"}));
    EXPECT_EQ(recs.back().detail, "not loaded");
}

TEST_F(AdSdkTest, FillSwitchedOffFailsEachKindWithAMessage) {
    // Fill is switched per kind, so each kind under test needs its own call.
    AdLedger::get().setFill(AdKind::Interstitial, false);
    AdLedger::get().setFill(AdKind::Banner, false);
    auto ad = InterstitialAd::create("i");
    auto banner = BannerView::create("b", AdSize::SmartBanner, AdPosition::Top);
    std::string iMsg, bMsg;
    ad->onAdFailedToLoad += [&](const std::string& m) { iMsg = m; };
    banner->onAdFailedToLoad += [&](const std::string& m) { bMsg = m; };
    ad->loadAd(request());
    banner->loadAd(request());
    waitForLoads();
    EXPECT_EQ(iMsg, "No fill");
    EXPECT_EQ(bMsg, "No fill");
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(banner->visible());

    // The same ad object can load again after a failure; it does not have to be created anew.
    AdLedger::get().setFill(AdKind::Interstitial, true);
    ad->loadAd(request());
    waitForLoads();
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdSdkTest, DestroyedAdNeverAnswersItsLoad) {
    auto ad = InterstitialAd::create("i");
    int loaded = 0;
    ad->onAdLoaded += [&] { ++loaded; };
    ad->loadAd(request());
    // The test still holds the ad, so it is destroy() that silences the pending load and not the
    // end of the object's life.
    ad->destroy();
    waitForLoads();
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdSdkTest, BannerShowsAndHides) {
    auto banner = BannerView::create("b", AdSize::SmartBanner, AdPosition::Top);
    banner->loadAd(request());
    waitForLoads();
    // A loaded banner is visible without a call to show(). After hide(), show() brings it back
    // with no new load.
    EXPECT_TRUE(banner->visible());
    banner->hide();
    EXPECT_FALSE(banner->visible());
    banner->show();
    EXPECT_TRUE(banner->visible());
    banner->destroy();
    EXPECT_FALSE(banner->visible());
}

TEST_F(AdSdkTest, RewardedAdEndsAsTheNextResultSays) {
    struct Case {
        ShowResult result;
        std::vector<std::string> events;
    };
    // The whole list of events is compared, so the absent ones count too: a skipped ad gives no
    // reward, and a failed one reports opening and then failedToShow, but never closed.
    const Case cases[] = {
        {ShowResult::Finished, {"opening", "reward", "closed"}},
        {ShowResult::Skipped, {"opening", "closed"}},
        {ShowResult::Failed, {"opening", "failedToShow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showResultName(c.result));
        auto ad = RewardedAd::create("r");
        std::vector<std::string> events;
        ad->onAdOpening += [&] { events.push_back("opening"); };
        ad->onUserEarnedReward += [&](const AdReward&) { events.push_back("reward"); };
        ad->onAdClosed += [&] { events.push_back("closed"); };
        ad->onAdFailedToShow += [&](const std::string&) { events.push_back("failedToShow"); };
        ad->loadAd(request());
        waitForLoads();
        // The result has to be set before each show, because a show uses it up and the ledger
        // falls back to Finished.
        AdLedger::get().setNextResult(c.result);
        ad->show();
        engine->runFrames(1);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(AdLedger::get().nextResult(), ShowResult::Finished) << "a result is used once";
    }
}

TEST_F(AdSdkTest, RewardedAdNotLoadedFailsToShow) {
    auto ad = RewardedAd::create("r");
    std::string msg;
    ad->onAdFailedToShow += [&](const std::string& m) { msg = m; };
    ad->show();
    // No frame runs after show(), so the failure is reported during the call.
    EXPECT_FALSE(msg.empty());
}

TEST_F(AdSdkTest, VideoPlacementReadyAfterInitialisationAndResultOnNextFrame) {
    EXPECT_FALSE(RewardedVideoAds::isReady("rewardedVideo")) << "not initialised";
    RewardedVideoAds::initialize("1234567");
    // Initialising only starts the load; the placement becomes ready once the delay has passed.
    EXPECT_FALSE(RewardedVideoAds::isReady("rewardedVideo"));
    waitForLoads();
    ASSERT_TRUE(RewardedVideoAds::isReady("rewardedVideo"));

    std::vector<ShowResult> results;
    AdLedger::get().setNextResult(ShowResult::Skipped);
    RewardedVideoAds::show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "the result comes on a later frame";
    EXPECT_FALSE(RewardedVideoAds::isReady("rewardedVideo")) << "one video at a time";
    engine->runFrames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});

    // The placement loads its next video by itself after a show, so waiting is enough. No result
    // is set this time, so the second show ends with the default, Finished.
    waitForLoads();
    RewardedVideoAds::show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    engine->runFrames(1);
    EXPECT_EQ(results.back(), ShowResult::Finished);
}

TEST_F(AdSdkTest, VideoWithoutFillIsNeverReadyAndShowFails) {
    RewardedVideoAds::initialize("1234567");
    // Fill goes off after initialize() has started the load and still keeps the video from
    // becoming ready.
    AdLedger::get().setFill(AdKind::Video, false);
    waitForLoads();
    EXPECT_FALSE(RewardedVideoAds::isReady("rewardedVideo"));
    std::vector<ShowResult> results;
    RewardedVideoAds::show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    engine->runFrames(1);
    // The callback runs even though nothing was ready, so game code waiting for a result is not
    // left hanging.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(AdSdkTest, HandlerFaultIsAnErrorLineAndOtherHandlersStillRun) {
    auto ad = InterstitialAd::create("i");
    bool second = false;
    // The throwing handler is added first, so the second runs only if the fault is caught for each
    // handler separately. The single error counted is that fault.
    ad->onAdLoaded += [] { throw MissingReference("Owner", "field"); };
    ad->onAdLoaded += [&] { second = true; };
    ad->loadAd(request());
    waitForLoads();
    EXPECT_TRUE(second);
    EXPECT_EQ(errorCount(), 1u);
}

TEST_F(AdSdkTest, WindowPresenterKeepsTheAdUpUntilClosed) {
    AdLedger::get().setPresentsAds(true);
    auto ad = RewardedAd::create("r");
    bool reward = false;
    ad->onUserEarnedReward += [&](const AdReward&) { reward = true; };
    ad->loadAd(request());
    waitForLoads();
    ad->show();
    engine->runFrames(5);
    // Five frames would have ended a headless ad; here it stays the one showing until
    // finishShowing() plays the player's part. The reward then arrives within that call, with no
    // frame in between.
    EXPECT_EQ(AdLedger::get().showing(), ad);
    AdLedger::get().finishShowing(ShowResult::Finished);
    EXPECT_TRUE(reward);
    EXPECT_EQ(AdLedger::get().showing(), nullptr);
}

TEST_F(AdSdkTest, KindAndResultNamesRoundTrip) {
    // The way back also proves the names distinct: if two kinds shared a name, one of them would
    // come back as the other.
    for (auto k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Video})
        EXPECT_EQ(adKindFromName(adKindName(k)), k);
    for (auto r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
        EXPECT_EQ(showResultFromName(showResultName(r)), r);
    // A name that is not in the table gives no value instead of a default.
    EXPECT_FALSE(adKindFromName("Banner").has_value());
    EXPECT_FALSE(showResultFromName("finished").has_value());
}

TEST_F(AdSdkTest, MobileAdsInitialisationIsRecorded) {
    MobileAds::initialize("app~1");
    MobileAds::setiOSAppPauseOnBackground(true);
    EXPECT_TRUE(MobileAds::initialized());
    // Records keep the order of the calls. The exact comparison also requires that nothing was
    // recorded before the test began.
    EXPECT_EQ(actions(), (std::vector<std::string>{"initialize", "setiOSAppPauseOnBackground"}));
    EXPECT_EQ(AdLedger::get().records()[0].unit, "app~1");
}

}  // namespace
}  // namespace ct

/*
 * Drives the ads manager through its static functions and checks the ad ledger, the engine log and
 * the manager's static fields. Loads finish only after the ledger's loadSeconds of engine time, so
 * a test requests an ad, runs the engine, then looks at the outcome. The banner and the
 * interstitial sit in static fields, so they do not belong to one component.
 */
#include <gtest/gtest.h>

#include "platform/sdk/AdLedger.h"
#include "services/OrvoAdsManager.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using Ads = OrvoAdsManager;

class OrvoAdsManagerTest : public test::RunStateFixture {
protected:
    static constexpr const char* kScene = R"({"name": "T", "objects": [
        {"name": "Ads", "components": [{"type": "OrvoAdsManager"}]}]})";
    // Adds each comparison as 0 or 1, so the result is the number of ledger records with this
    // action.
    int count(const std::string& action) {
        int n = 0;
        for (auto& r : AdLedger::get().records()) n += r.action == action;
        return n;
    }
    // The extra 0.05 s takes the engine past the moment the load finishes rather than right up to
    // it.
    void waitForLoads() { engine->runSeconds(AdLedger::get().loadSeconds + 0.05); }
};

TEST_F(OrvoAdsManagerTest, InitialisesOncePerRun) {
    EXPECT_TRUE(Ads::GPInterstitialFinal.empty());
    loadScene(kScene);
    engine->runFrames(1);
    EXPECT_TRUE(Ads::FirstTimeFlag);
    EXPECT_EQ(Ads::SSInterstitialFinal, Ads::NorvaSSInterstitialID);
    EXPECT_EQ(Ads::GPInterstitialFinal, Ads::NorvaGPInterstitialID);
    // The second load brings a new component, but the run has already initialised, so the counts
    // below stay at 1.
    loadScene(kScene);
    engine->runFrames(1);
    EXPECT_EQ(count("initialize"), 1);
    EXPECT_EQ(count("setiOSAppPauseOnBackground"), 1);
    EXPECT_EQ(AdLedger::get().records().front().unit, Ads::NorvaAPPID);
}

TEST_F(OrvoAdsManagerTest, EveryLoadUsesTheGameRequest) {
    AdRequest r = Ads::CreateAdRequest();
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    ASSERT_EQ(r.mediationExtras().size(), 1u);
    EXPECT_EQ(r.mediationExtras()[0].placements,
              (std::vector<std::string>{"ANDROID_PLACEMENT_1", "ANDROID_PLACEMENT_2"}));
}

TEST_F(OrvoAdsManagerTest, BannerOncePerRunAtTheTop) {
    loadScene(kScene);
    Ads::loadBanner();
    // The second call must leave the existing banner alone: one create and one load in the ledger.
    Ads::loadBanner();
    EXPECT_EQ(count("banner.create"), 1);
    EXPECT_EQ(count("banner.load"), 1);
    ASSERT_TRUE(Ads::bannerView);
    EXPECT_EQ(Ads::bannerView->position(), AdPosition::Top);
    EXPECT_EQ(Ads::bannerView->size(), AdSize::SmartBanner);
    EXPECT_EQ(Ads::adUnitId, Ads::NorvaBannerID);
    waitForLoads();
    EXPECT_TRUE(engine->log().contains("HandleAdLoaded event received"));
}

TEST_F(OrvoAdsManagerTest, ShowBeforeTheLoadFinishesOnlyLogs) {
    loadScene(kScene);
    engine->runFrames(1);
    Ads::loadGamePlayInterstitial();
    // No engine time has passed since the request, so the ad cannot be ready and the ledger gets
    // no show record.
    Ads::ShowInterstitial();
    EXPECT_TRUE(engine->log().contains("Interstitial is not ready yet"));
    EXPECT_EQ(count("interstitial.show"), 0);

    waitForLoads();
    EXPECT_TRUE(engine->log().contains("HandleInterstitialLoaded event received"));
    Ads::ShowInterstitial();
    engine->runFrames(1);
    EXPECT_TRUE(engine->log().contains("HandleInterstitialOpened event received"));
    EXPECT_TRUE(engine->log().contains("HandleInterstitialClosed event received"));
    // The shown ad stays in the slot; a second show finds it used.
    Ads::ShowInterstitial();
    // One line from the show before the load and one from this call on the used ad.
    EXPECT_EQ(logCount("Interstitial is not ready yet"), 2);
}

TEST_F(OrvoAdsManagerTest, ALoadReplacesTheSlotOfEitherKind) {
    loadScene(kScene);
    engine->runFrames(1);
    Ads::loadSelectionScreenInterstitial();
    // Keeps a handle on the first ad, so its state can still be read once the slot holds another.
    auto first = Ads::interstitial;
    EXPECT_EQ(first->unitId(), Ads::NorvaSSInterstitialID);
    Ads::loadGamePlayInterstitial();
    EXPECT_EQ(Ads::interstitial->unitId(), Ads::NorvaGPInterstitialID);
    EXPECT_EQ(Ads::adUnitId, Ads::NorvaGPInterstitialID);
    EXPECT_EQ(first->state(), AdUnit::State::Destroyed);
    waitForLoads();
    EXPECT_EQ(logCount("HandleInterstitialLoaded event received"), 1)
        << "the old one never answers";
}

TEST_F(OrvoAdsManagerTest, FailedLoadsLogTheSdkMessageAndAreNotRetried) {
    loadScene(kScene);
    engine->runFrames(1);
    AdLedger::get().setFill(AdKind::Interstitial, false);
    AdLedger::get().setFill(AdKind::Banner, false);
    Ads::loadGamePlayInterstitial();
    Ads::loadBanner();
    waitForLoads();
    // Gives a retry time to appear; the load count of 1 below shows that none came.
    engine->runSeconds(2);
    EXPECT_EQ(logCount("HandleInterstitialFailedToLoad event received with message: No fill"), 1);
    EXPECT_EQ(logCount("HandleFailedToReceiveAd event received with message: No fill"), 1);
    EXPECT_EQ(count("interstitial.load"), 1);
    Ads::ShowInterstitial();
    EXPECT_TRUE(engine->log().contains("Interstitial is not ready yet"));
}

}  // namespace
}  // namespace ct

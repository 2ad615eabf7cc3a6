/*
 * Loads one rewarded ad per run and passes an earned reward to the gameplay code. The first object
 * to start schedules the load, which creates the ad, attaches the handlers and then sends the
 * request. The ad is held in a static, so objects in later scenes show the same one. A reward goes
 * through the loading object while it lives, and otherwise straight to the GamePlayManager found
 * in the running scene.
 */
#include "services/RewardedVideo.h"

#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "services/OrvoAdsManager.h"
#include "state/BuildSettings.h"

namespace ct {

const std::string RewardedVideo::NorvaRewardedVideoID = CROAKTOWN_ADS_REWARDED_ID;
std::string RewardedVideo::RewardedInterstitialFinal;
std::string RewardedVideo::adUnitId;
std::shared_ptr<RewardedAd> RewardedVideo::rewardedAd;
bool RewardedVideo::FirstTimeFlag = false;

namespace {

const char* successLine(ActiveScene s) {
    switch (s) {
        case ActiveScene::MainMenu:
            return "onSuccess: MM";
        case ActiveScene::Selection:
            return "onSuccess: SS";
        case ActiveScene::Level:
            return "onSuccess: LS";
        case ActiveScene::Gameplay:
            return "onSuccess: GP";
    }
    // Reached when the value is none of the four enumerators, which a number in a scene file can
    // produce.
    return "onSuccess: ?";
}

}  // namespace

void RewardedVideo::reflect(TypeBuilder<RewardedVideo>& t) {
    // start() schedules the load by name, so the string registered here and the one given to
    // invoke must stay the same.
    t.field("gpm", &RewardedVideo::gpm)
        .field("activeScene", &RewardedVideo::activeScene)
        .method("CreateAndLoadRewardedAd", &RewardedVideo::CreateAndLoadRewardedAd)
        .method("ShowRewardedAd", &RewardedVideo::ShowRewardedAd)
        .method("OnSuccess", &RewardedVideo::OnSuccess);
}

void RewardedVideo::restoreProgramStart() {
    RewardedInterstitialFinal.clear();
    adUnitId.clear();
    rewardedAd.reset();
    // With the flag down again, the next start() schedules a fresh load.
    FirstTimeFlag = false;
}

void RewardedVideo::start() {
    if (FirstTimeFlag) return;
    // Raised before the delayed call, so a second object starting within that second does not
    // schedule another load.
    FirstTimeFlag = true;
    RewardedInterstitialFinal = NorvaRewardedVideoID;
    invoke("CreateAndLoadRewardedAd", 1.0f);
}

AdRequest RewardedVideo::CreateAdRequest() { return OrvoAdsManager::CreateAdRequest(); }

void RewardedVideo::CreateAndLoadRewardedAd() {
    adUnitId = RewardedInterstitialFinal;
    rewardedAd = RewardedAd::create(adUnitId);
    // The handlers go on before loadAd, so no event can arrive ahead of its listener.
    rewardedAd->onAdLoaded += [] { HandleRewardedAdLoaded(); };
    rewardedAd->onAdFailedToLoad += [](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    rewardedAd->onAdOpening += [] { HandleRewardedAdOpening(); };
    rewardedAd->onAdFailedToShow += [](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    // The ad outlives this scene: the reward holds a handle to this object,
    // not the object, and the scene it was loaded for decides the reward.
    Ref<RewardedVideo> self(this);
    // Copied by value because the field cannot be read once this object is destroyed.
    const ActiveScene loadedIn = activeScene;
    rewardedAd->onUserEarnedReward += [self, loadedIn](const AdReward&) {
        if (RewardedVideo* rv = self.get()) {
            rv->OnSuccess();
            return;
        }
        // Its scene is gone: a reward loaded for play goes to the gameplay
        // scene on screen, if there is one.
        logDebug(successLine(loadedIn));
        if (loadedIn != ActiveScene::Gameplay) return;
        if (auto* hub = engine().findObjectOfType<GamePlayManager>()) hub->handleRewardedSuccess();
    };
    rewardedAd->onAdClosed += [] { HandleRewardedAdClosed(); };
    rewardedAd->loadAd(CreateAdRequest());
}

void RewardedVideo::ShowRewardedAd() {
    // The handle is null until the delayed load has run.
    if (rewardedAd && rewardedAd->isLoaded())
        rewardedAd->show();
    else
        logDebug("Rewarded ad is not ready yet");
}

void RewardedVideo::OnSuccess() {
    logDebug(successLine(activeScene));
    // gpm is used for Gameplay alone, so objects in other scenes can leave it unset.
    if (activeScene == ActiveScene::Gameplay) gpm->handleRewardedSuccess();
}

void RewardedVideo::HandleRewardedAdLoaded() { logDebug("RewardedAdLoaded event received"); }

void RewardedVideo::HandleRewardedAdFailedToLoad(const std::string& message) {
    logDebug("RewardedAdFailedToLoad event received with message: " + message);
}

void RewardedVideo::HandleRewardedAdOpening() { logDebug("RewardedAdOpening event received"); }

void RewardedVideo::HandleRewardedAdFailedToShow(const std::string& message) {
    logDebug("RewardedAdFailedToShow event received with message: " + message);
}

void RewardedVideo::HandleRewardedAdClosed() { logDebug("RewardedAdClosed event received"); }

}  // namespace ct

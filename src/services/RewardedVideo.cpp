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

void RewardedVideo::reflect(TypeBuilder<RewardedVideo>& t) {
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
    FirstTimeFlag = false;
}

void RewardedVideo::start() {
    if (FirstTimeFlag) return;
    FirstTimeFlag = true;
    RewardedInterstitialFinal = NorvaRewardedVideoID;
    invoke("CreateAndLoadRewardedAd", 1.0f);
}

AdRequest RewardedVideo::CreateAdRequest() { return OrvoAdsManager::CreateAdRequest(); }

void RewardedVideo::CreateAndLoadRewardedAd() {
    adUnitId = RewardedInterstitialFinal;
    rewardedAd = RewardedAd::create(adUnitId);
    // The ad outlives this scene. Its handlers hold a handle, not the object,
    // and the scene the loading object belonged to, which decides the reward.
    Ref<RewardedVideo> self(this);
    const ActiveScene loadedIn = activeScene;
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (RewardedVideo* rv = self.get()) fn(*rv, args...);
        };
    };
    rewardedAd->onAdLoaded += with([](RewardedVideo& rv) { rv.HandleRewardedAdLoaded(); });
    rewardedAd->onAdFailedToLoad +=
        with([](RewardedVideo& rv, const std::string& m) { rv.HandleRewardedAdFailedToLoad(m); });
    rewardedAd->onAdOpening += with([](RewardedVideo& rv) { rv.HandleRewardedAdOpening(); });
    rewardedAd->onAdFailedToShow +=
        with([](RewardedVideo& rv, const std::string& m) { rv.HandleRewardedAdFailedToShow(m); });
    rewardedAd->onUserEarnedReward += [self, loadedIn](const AdReward&) {
        if (RewardedVideo* rv = self.get()) {
            rv->OnSuccess();
            return;
        }
        // The loading object's scene is gone: the reward goes to the gameplay
        // scene on screen, if the ad was loaded for play.
        if (loadedIn != ActiveScene::Gameplay) {
            logDebug(loadedIn == ActiveScene::MainMenu   ? "onSuccess: MM"
                     : loadedIn == ActiveScene::Selection ? "onSuccess: SS"
                                                          : "onSuccess: LS");
            return;
        }
        logDebug("onSuccess: GP");
        if (auto* hub = engine().findObjectOfType<GamePlayManager>()) hub->handleRewardedSuccess();
    };
    rewardedAd->onAdClosed += with([](RewardedVideo& rv) { rv.HandleRewardedAdClosed(); });
    rewardedAd->loadAd(CreateAdRequest());
}

void RewardedVideo::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded())
        rewardedAd->show();
    else
        logDebug("Rewarded ad is not ready yet");
}

void RewardedVideo::OnSuccess() {
    switch (activeScene) {
        case ActiveScene::MainMenu: logDebug("onSuccess: MM"); break;
        case ActiveScene::Selection: logDebug("onSuccess: SS"); break;
        case ActiveScene::Level: logDebug("onSuccess: LS"); break;
        case ActiveScene::Gameplay:
            logDebug("onSuccess: GP");
            gpm->handleRewardedSuccess();
            break;
    }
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

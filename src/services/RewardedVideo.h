#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/sdk/AdRequest.h"
#include "platform/sdk/RewardedAd.h"

namespace ct {

class GamePlayManager;

// Scene files give it as a number.
enum class ActiveScene { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

// The mobile ads SDK's rewarded ad, loaded once per run by the first of these
// objects to start; a reward earned in play skips the level.
class RewardedVideo : public Component {
public:
    Ref<GamePlayManager> gpm;
    ActiveScene activeScene = ActiveScene::MainMenu;

    static const std::string NorvaRewardedVideoID;
    static std::string RewardedInterstitialFinal;
    static std::string adUnitId;
    static std::shared_ptr<RewardedAd> rewardedAd;
    static bool FirstTimeFlag;

    static void reflect(TypeBuilder<RewardedVideo>& t);

    void start() override;

    void CreateAndLoadRewardedAd();
    static AdRequest CreateAdRequest();
    void ShowRewardedAd();
    void OnSuccess();

    // Log lines only, so they still come when the loading object is gone.
    static void HandleRewardedAdLoaded();
    static void HandleRewardedAdFailedToLoad(const std::string& message);
    static void HandleRewardedAdOpening();
    static void HandleRewardedAdFailedToShow(const std::string& message);
    static void HandleRewardedAdClosed();

    // Program-start state again, for tests and tools that run several games
    // in one process; the game itself never calls it.
    static void restoreProgramStart();
};

}  // namespace ct

#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/sdk/AdRequest.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"

namespace ct {

// The game's access to the mobile ads SDK for the banner and the
// interstitials. Its state is static and lasts the whole run; the scene
// object only runs the one-time initialisation when it starts.
class OrvoAdsManager : public Component {
public:
    static const std::string NorvaAPPID;
    static const std::string NorvaBannerID;
    static const std::string NorvaSSInterstitialID;
    static const std::string NorvaGPInterstitialID;
    static std::string SSInterstitialFinal;
    static std::string GPInterstitialFinal;
    static std::string adUnitId;
    static std::shared_ptr<BannerView> bannerView;
    static std::shared_ptr<InterstitialAd> interstitial;
    static bool FirstTimeFlag;
    static bool isBannerLoaded;

    static void reflect(TypeBuilder<OrvoAdsManager>& t);

    void start() override;

    static AdRequest CreateAdRequest();
    static void loadBanner();
    static void showBanner();
    static void HideBanner();
    static void loadSelectionScreenInterstitial();
    static void loadGamePlayInterstitial();
    static void ShowInterstitial();

    static void HandleAdLoaded();
    static void HandleAdFailedToLoad(const std::string& message);
    static void HandleAdOpened();
    static void HandleAdClosed();
    static void HandleAdLeftApplication();
    static void HandleInterstitialLoaded();
    static void HandleInterstitialFailedToLoad(const std::string& message);
    static void HandleInterstitialOpened();
    static void HandleInterstitialClosed();
    static void HandleInterstitialLeftApplication();

    // Program-start state again, for tests and tools that run several games
    // in one process; the game itself never calls it.
    static void restoreProgramStart();

private:
    static void loadInterstitial(const std::string& unitId);
};

}  // namespace ct

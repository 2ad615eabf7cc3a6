/*
 * Keeps one banner and one interstitial in static members, shared by every instance of the
 * component. start copies the interstitial ids and initializes the ads SDK; the load methods
 * replace the ad held, attach handlers and send a request; the show and hide methods act on
 * whatever is held. start must run before an interstitial is loaded, because the ids used for that
 * are not set until then.
 */
#include "services/OrvoAdsManager.h"

#include "platform/core/Engine.h"
#include "platform/sdk/MobileAds.h"
#include "state/BuildSettings.h"

namespace ct {

// These strings are built during static initialization, so a static initializer in another file
// can't count on them being filled. start reads them at run time.
const std::string OrvoAdsManager::NorvaAPPID = CROAKTOWN_ADS_APP_ID;
const std::string OrvoAdsManager::NorvaBannerID = CROAKTOWN_ADS_BANNER_ID;
const std::string OrvoAdsManager::NorvaSSInterstitialID = CROAKTOWN_ADS_MENU_INTERSTITIAL_ID;
const std::string OrvoAdsManager::NorvaGPInterstitialID = CROAKTOWN_ADS_GAMEPLAY_INTERSTITIAL_ID;
std::string OrvoAdsManager::SSInterstitialFinal;
std::string OrvoAdsManager::GPInterstitialFinal;
std::string OrvoAdsManager::adUnitId;
std::shared_ptr<BannerView> OrvoAdsManager::bannerView;
std::shared_ptr<InterstitialAd> OrvoAdsManager::interstitial;
bool OrvoAdsManager::FirstTimeFlag = false;
bool OrvoAdsManager::isBannerLoaded = false;

void OrvoAdsManager::reflect(TypeBuilder<OrvoAdsManager>&) {}

void OrvoAdsManager::start() {
    // The flag is static, so a second instance, or the same scene loaded again, does not
    // initialize the SDK twice.
    if (FirstTimeFlag) return;
    FirstTimeFlag = true;
    SSInterstitialFinal = NorvaSSInterstitialID;
    GPInterstitialFinal = NorvaGPInterstitialID;
    MobileAds::initialize(NorvaAPPID);
    MobileAds::setiOSAppPauseOnBackground(true);
}

// Banner and interstitial requests both come from here, so a keyword or extra added to the builder
// goes out with both.
AdRequest OrvoAdsManager::CreateAdRequest() {
    MediationExtras extras;
    extras.network = "interstitial-mediation";
    extras.placements = {"ANDROID_PLACEMENT_1", "ANDROID_PLACEMENT_2"};
    return AdRequest::Builder().addKeyword("game").addMediationExtras(extras).build();
}

void OrvoAdsManager::loadBanner() {
    if (isBannerLoaded) return;
    adUnitId = NorvaBannerID;
    if (bannerView) bannerView->destroy();
    bannerView = BannerView::create(adUnitId, AdSize::SmartBanner, AdPosition::Top);
    // Handlers are attached before loadAd, so an event raised during that call still reaches them.
    bannerView->onAdLoaded += [] { HandleAdLoaded(); };
    bannerView->onAdFailedToLoad += [](const std::string& m) { HandleAdFailedToLoad(m); };
    bannerView->onAdOpening += [] { HandleAdOpened(); };
    bannerView->onAdClosed += [] { HandleAdClosed(); };
    bannerView->onAdLeavingApplication += [] { HandleAdLeftApplication(); };
    bannerView->loadAd(CreateAdRequest());
    // Set once the request is sent, so it means a banner was asked for; its arrival is reported
    // through onAdLoaded.
    isBannerLoaded = true;
}

void OrvoAdsManager::showBanner() {
    if (bannerView) bannerView->show();
}

void OrvoAdsManager::HideBanner() {
    if (bannerView) bannerView->hide();
}

// Both kinds share one slot: loading either discards the other, and ShowInterstitial shows
// whichever was loaded last.
void OrvoAdsManager::loadSelectionScreenInterstitial() { loadInterstitial(SSInterstitialFinal); }
void OrvoAdsManager::loadGamePlayInterstitial() { loadInterstitial(GPInterstitialFinal); }

void OrvoAdsManager::loadInterstitial(const std::string& unitId) {
    adUnitId = unitId;
    // Destroyed explicitly, because replacing a shared_ptr does not free the old ad while another
    // owner still holds it.
    if (interstitial) interstitial->destroy();
    interstitial = InterstitialAd::create(adUnitId);
    interstitial->onAdLoaded += [] { HandleInterstitialLoaded(); };
    interstitial->onAdFailedToLoad +=
        [](const std::string& m) { HandleInterstitialFailedToLoad(m); };
    interstitial->onAdOpening += [] { HandleInterstitialOpened(); };
    interstitial->onAdClosed += [] { HandleInterstitialClosed(); };
    interstitial->onAdLeavingApplication += [] { HandleInterstitialLeftApplication(); };
    interstitial->loadAd(CreateAdRequest());
}

void OrvoAdsManager::ShowInterstitial() {
    // The pointer is null before the first load, and an ad may be held while its request is still
    // under way. Callers are not told whether anything was shown.
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        logDebug("Interstitial is not ready yet");
}

// The handlers from here on only log. Readiness is asked of the interstitial itself when it is to
// be shown, not tracked in them.
void OrvoAdsManager::HandleAdLoaded() { logDebug("HandleAdLoaded event received"); }
void OrvoAdsManager::HandleAdFailedToLoad(const std::string& message) {
    logDebug("HandleFailedToReceiveAd event received with message: " + message);
}
void OrvoAdsManager::HandleAdOpened() { logDebug("HandleAdOpened event received"); }
void OrvoAdsManager::HandleAdClosed() { logDebug("HandleAdClosed event received"); }
void OrvoAdsManager::HandleAdLeftApplication() {
    logDebug("HandleAdLeftApplication event received");
}
void OrvoAdsManager::HandleInterstitialLoaded() {
    logDebug("HandleInterstitialLoaded event received");
}
void OrvoAdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
    logDebug("HandleInterstitialFailedToLoad event received with message: " + message);
}
void OrvoAdsManager::HandleInterstitialOpened() {
    logDebug("HandleInterstitialOpened event received");
}
void OrvoAdsManager::HandleInterstitialClosed() {
    logDebug("HandleInterstitialClosed event received");
}
void OrvoAdsManager::HandleInterstitialLeftApplication() {
    logDebug("HandleInterstitialLeftApplication event received");
}

// Puts each static that changes at run time back to its initial value, so the next start
// initializes again. A new mutable static needs its line here too, or it carries over.
void OrvoAdsManager::restoreProgramStart() {
    SSInterstitialFinal.clear();
    GPInterstitialFinal.clear();
    adUnitId.clear();
    bannerView.reset();
    interstitial.reset();
    FirstTimeFlag = false;
    isBannerLoaded = false;
}

}  // namespace ct

/*
 * Implements the interstitial handle, which moves from Loading to Loaded, Showing and Shown. The
 * ledger answers the load, show passes the ad to it, and showFinished comes back when the ad
 * closes. One load serves one show, so another loadAd is needed before the ad can be shown again.
 */
#include "platform/sdk/InterstitialAd.h"
#include "platform/core/Json.h"

namespace ct {

std::shared_ptr<InterstitialAd> InterstitialAd::create(const std::string& unitId) {
    AdLedger::get().record("mobileads", "interstitial.create", unitId);
    return std::make_shared<InterstitialAd>(unitId);
}

InterstitialAd::InterstitialAd(const std::string& unitId) : AdUnit(AdKind::Interstitial, unitId) {}

void InterstitialAd::loadAd(const AdRequest& request) {
    startLoad("interstitial", request.toJson());
}

void InterstitialAd::loadFinished(bool filled) {
    if (settleLoad("interstitial", filled))
        onAdLoaded.fire("interstitial loaded");
    else
        onAdFailedToLoad.fire("interstitial failed to load", "No fill");
}

void InterstitialAd::show() {
    AdLedger& l = AdLedger::get();
    // A real SDK ignores a show of an ad that is not loaded.
    l.record("mobileads", "interstitial.show", unitId(), isLoaded() ? "shown" : "not loaded");
    if (!isLoaded()) return;
    // Set before the event fires, so an opening handler that calls show again finds the ad no
    // longer loaded and is turned away.
    setState(State::Showing);
    onAdOpening.fire("interstitial opening");
    // The ledger keeps only a weak pointer, so the caller must hold the handle until the ad closes
    // to get onAdClosed.
    l.beginShow(shared_from_this());
}

void InterstitialAd::showFinished(ShowResult) {
    // An ad destroyed or loaded again while on screen has left Showing, so its close is neither
    // recorded nor announced.
    if (state() != State::Showing) return;
    setState(State::Shown);
    AdLedger::get().record("mobileads", "interstitial.closed", unitId());
    onAdClosed.fire("interstitial closed");
}

void InterstitialAd::destroy() {
    AdLedger::get().record("mobileads", "interstitial.destroy", unitId());
    setState(State::Destroyed);
}

}  // namespace ct

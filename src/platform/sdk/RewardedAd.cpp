/*
 * Implements the rewarded ad handle. It loads and shows like an interstitial, but the result given
 * to showFinished decides which events follow. A reward is announced only for Finished, and one
 * load serves one show.
 */
#include "platform/sdk/RewardedAd.h"
#include "platform/core/Json.h"

namespace ct {

std::shared_ptr<RewardedAd> RewardedAd::create(const std::string& unitId) {
    AdLedger::get().record("mobileads", "rewarded.create", unitId);
    return std::make_shared<RewardedAd>(unitId);
}

RewardedAd::RewardedAd(const std::string& unitId) : AdUnit(AdKind::Rewarded, unitId) {}

void RewardedAd::loadAd(const AdRequest& request) { startLoad("rewarded", request.toJson()); }

void RewardedAd::loadFinished(bool filled) {
    if (settleLoad("rewarded", filled))
        onAdLoaded.fire("rewarded ad loaded");
    else
        onAdFailedToLoad.fire("rewarded ad failed to load", "No fill");
}

void RewardedAd::show() {
    AdLedger& l = AdLedger::get();
    l.record("mobileads", "rewarded.show", unitId(), isLoaded() ? "shown" : "not loaded");
    if (!isLoaded()) {
        // Fired from within show itself, so the handler runs before the call returns.
        onAdFailedToShow.fire("rewarded ad failed to show", "Ad is not ready");
        return;
    }
    setState(State::Showing);
    onAdOpening.fire("rewarded ad opening");
    l.beginShow(shared_from_this());
}

void RewardedAd::showFinished(ShowResult r) {
    // A unit loaded again while on screen has left Showing, so the old show can no longer pay out.
    if (state() != State::Showing) return;
    setState(State::Shown);
    AdLedger& l = AdLedger::get();
    l.record("mobileads", "rewarded.result", unitId(), showResultName(r));
    // Failed ends here without a reward or a closed event. Skipped goes on to onAdClosed alone,
    // while Finished fires the reward first and then onAdClosed.
    if (r == ShowResult::Failed) {
        onAdFailedToShow.fire("rewarded ad failed to show", "Playback failed");
        return;
    }
    if (r == ShowResult::Finished) onUserEarnedReward.fire("rewarded ad reward", AdReward{});
    onAdClosed.fire("rewarded ad closed");
}

}  // namespace ct

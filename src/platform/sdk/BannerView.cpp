/*
 * Implements the banner handle on top of the shared load helpers. Loading and hiding are
 * independent: the load state lives in AdUnit, the hidden flag here, and visible() needs both to
 * agree. A banner never enters the ledger's list of shows, so nothing has to close it.
 */
#include "platform/sdk/BannerView.h"
#include "platform/core/Json.h"

namespace ct {

std::shared_ptr<BannerView> BannerView::create(const std::string& unitId, AdSize size,
                                               AdPosition position) {
    // Shared ownership is required, because startLoad calls shared_from_this.
    auto b = std::make_shared<BannerView>(unitId, size, position);
    AdLedger::get().record("mobileads", "banner.create", unitId,
                           {{"size", size == AdSize::SmartBanner ? "smart" : "banner"},
                            {"position", position == AdPosition::Top ? "top" : "bottom"}});
    return b;
}

BannerView::BannerView(const std::string& unitId, AdSize size, AdPosition position)
    : AdUnit(AdKind::Banner, unitId), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest& request) { startLoad("banner", request.toJson()); }

void BannerView::loadFinished(bool filled) {
    if (settleLoad("banner", filled))
        onAdLoaded.fire("banner loaded");
    else
        onAdFailedToLoad.fire("banner failed to load", "No fill");
}

void BannerView::show() {
    AdLedger::get().record("mobileads", "banner.show", unitId());
    // Only clears the flag. Called before the load ends, it lets the banner become visible once it
    // is loaded.
    hidden_ = false;
}

void BannerView::hide() {
    AdLedger::get().record("mobileads", "banner.hide", unitId());
    // Survives a reload: a banner hidden while loading stays out of sight after it fills, until
    // show is called.
    hidden_ = true;
}

void BannerView::destroy() {
    AdLedger::get().record("mobileads", "banner.destroy", unitId());
    // A load still pending is dropped by the ledger, since the state is no longer Loading, and
    // startLoad refuses new ones.
    setState(State::Destroyed);
}

}  // namespace ct

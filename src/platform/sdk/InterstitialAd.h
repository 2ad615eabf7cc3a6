/*
 * Declares a full-screen ad handle that reports through events: callers start a load, wait for
 * onAdLoaded, then show.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/AdRequest.h"

namespace ct {

// The mobile ads SDK's full-screen ad. One load serves one show.
class InterstitialAd : public AdUnit {
public:
    // Gives the shared ownership that show() relies on when it calls shared_from_this, and records
    // the creation, which the constructor does not.
    static std::shared_ptr<InterstitialAd> create(const std::string& unitId);
    explicit InterstitialAd(const std::string& unitId);

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    void show();
    void destroy();

    void loadFinished(bool filled) override;
    void showFinished(ShowResult r) override;
};

}  // namespace ct

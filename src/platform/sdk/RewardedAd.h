#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/AdRequest.h"

namespace ct {

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

// The mobile ads SDK's rewarded ad: a video that pays a reward when it is
// watched to the end (the ledger's next result decides, headless).
class RewardedAd : public AdUnit {
public:
    static std::shared_ptr<RewardedAd> create(const std::string& unitId);
    explicit RewardedAd(const std::string& unitId);

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const std::string&> onAdFailedToShow;
    AdEvent<const AdReward&> onUserEarnedReward;
    AdEvent<> onAdClosed;

    void loadAd(const AdRequest& request);
    void show();

    void loadFinished(bool filled) override;
    void showFinished(ShowResult r) override;
};

}  // namespace ct

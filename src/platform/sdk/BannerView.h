#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/AdRequest.h"

namespace ct {

enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

// The mobile ads SDK's banner: one strip at the top or bottom of the screen.
class BannerView : public AdUnit {
public:
    static std::shared_ptr<BannerView> create(const std::string& unitId, AdSize size,
                                              AdPosition position);
    BannerView(const std::string& unitId, AdSize size, AdPosition position);

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // On screen: loaded and not hidden.
    bool visible() const { return isLoaded() && !hidden_; }

    void loadFinished(bool filled) override;
    void showFinished(ShowResult) override {}

private:
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
};

}  // namespace ct

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdLedger.h"

namespace ct {

// The rewarded-video ads SDK: placements become ready a moment after
// initialisation (unless video fill is off), and a show ends with a result
// delivered to the callback on the main thread, at the start of a frame.
class RewardedVideoAds {
public:
    RewardedVideoAds() = delete;
    using ResultCallback = std::function<void(ShowResult)>;

    static void initialize(const std::string& gameId, bool testMode = false);
    static bool isInitialized();
    static bool isReady(const std::string& placement);
    static void show(const std::string& placement, ResultCallback callback);
};

}  // namespace ct

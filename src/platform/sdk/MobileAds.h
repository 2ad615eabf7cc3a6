#pragma once
#include <string>

namespace ct {

// The mobile ads SDK's entry: initialisation and global options. Banner,
// interstitial and rewarded handles are created through their own classes.
class MobileAds {
public:
    MobileAds() = delete;
    static void initialize(const std::string& appId);
    static void setiOSAppPauseOnBackground(bool pause);
    static bool initialized();
    static const std::string& appId();
};

}  // namespace ct

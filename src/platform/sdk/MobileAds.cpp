/*
 * Records the SDK-wide calls and keeps the app id in the engine's ledger, so this class has no
 * state of its own.
 */
#include "platform/sdk/MobileAds.h"

#include "platform/core/Json.h"
#include "platform/sdk/AdLedger.h"

namespace ct {

void MobileAds::initialize(const std::string& appId) {
    AdLedger& l = AdLedger::get();
    l.mobileAdsAppId = appId;
    l.record("mobileads", "initialize", appId);
}

void MobileAds::setiOSAppPauseOnBackground(bool pause) {
    AdLedger::get().record("mobileads", "setiOSAppPauseOnBackground", "", pause);
}

// There is no separate flag: a non-empty app id is what counts as initialized.
bool MobileAds::initialized() { return !AdLedger::get().mobileAdsAppId.empty(); }
const std::string& MobileAds::appId() { return AdLedger::get().mobileAdsAppId; }

}  // namespace ct

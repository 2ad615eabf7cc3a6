/*
 * Registers the ad manager, the rewarded ad and the settings page as types under their class
 * names.
 */
#include "services/ServicesModule.h"

#include "platform/core/Reflection.h"
#include "services/OrvoAdsManager.h"
#include "services/RewardedVideo.h"
#include "services/SettingsPage.h"

namespace ct {

void registerServices() {
    types().add<OrvoAdsManager>("OrvoAdsManager");
    types().add<RewardedVideo>("RewardedVideo");
    types().add<SettingsPage>("SettingsPage");
}

}  // namespace ct

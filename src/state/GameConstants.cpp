#include "state/GameConstants.h"

#include <string_view>

#include "state/BuildSettings.h"

namespace ct {

namespace {
constexpr bool sevenDigits(std::string_view s) {
    if (s.size() != 7) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
static_assert(sevenDigits(CROAKTOWN_REWARDED_GAME_ID),
              "CROAKTOWN_REWARDED_GAME_ID must be seven decimal digits");
}  // namespace

int GameConstants::activeLevel = 1;
int GameConstants::activeCharacter = 1;

bool GameConstants::isLevelComplete = false;
bool GameConstants::isLevelFail = false;
int GameConstants::enemyDeadCount = 0;
bool GameConstants::firstObjectiveCleared = false;

int GameConstants::policeCarMax = 0;
int GameConstants::swatCarMax = 0;
int GameConstants::civilianDeadCount = 0;
int GameConstants::policeDeadCount = 0;
int GameConstants::activeCivilians = 0;
bool GameConstants::isAlert = false;

bool GameConstants::enterCarCheck = false;
bool GameConstants::grenadeCheck = false;
bool GameConstants::pauseCheck = false;
bool GameConstants::snowCheck = false;
bool GameConstants::policyPanelOn = false;
int GameConstants::rateUsCount = 0;

const std::string GameConstants::unlockedLevels = "unlockedLevels";
const std::string GameConstants::currency = "currency";
const std::string GameConstants::tutorial = "tutorial";
const std::string GameConstants::rateUs = "rateUs";
const std::string GameConstants::privacy = "privacy";
const std::string GameConstants::entryCheck = "entryCheck";
const std::string GameConstants::car1 = "car1";
const std::string GameConstants::pistol = "Handgun";
const std::string GameConstants::smg = "SMG";
const std::string GameConstants::shotgun = "Shotgun";
const std::string GameConstants::rifle = "Assault Rifle";
const std::string GameConstants::pistol2 = "Handgun2";
const std::string GameConstants::smg2 = "SMG2";
const std::string GameConstants::shotgun2 = "Shotgun2";
const std::string GameConstants::rifle2 = "Assault Rifle2";
const std::string GameConstants::pistol3 = "Handgun3";
const std::string GameConstants::smg3 = "SMG3";
const std::string GameConstants::shotgun3 = "Shotgun3";
const std::string GameConstants::rifle3 = "Assault Rifle3";

const std::string GameConstants::RewardedAdsAndroidID = CROAKTOWN_REWARDED_GAME_ID;
const std::string GameConstants::packageName = CROAKTOWN_PACKAGE_NAME;
const std::string GameConstants::marketingPackageName = CROAKTOWN_MARKETING_PACKAGE_NAME;
const std::string GameConstants::storeDetailsAddress = CROAKTOWN_STORE_DETAILS_ADDRESS;
const std::string GameConstants::rateUsLink =
    std::string(CROAKTOWN_STORE_DETAILS_ADDRESS) + CROAKTOWN_PACKAGE_NAME;
const std::string GameConstants::marketingLink =
    std::string(CROAKTOWN_STORE_DETAILS_ADDRESS) + CROAKTOWN_MARKETING_PACKAGE_NAME;
const std::string GameConstants::moreAppsLink = CROAKTOWN_MORE_APPS_ADDRESS;

void GameConstants::restoreProgramStart() {
    activeLevel = 1;
    activeCharacter = 1;
    isLevelComplete = false;
    isLevelFail = false;
    enemyDeadCount = 0;
    firstObjectiveCleared = false;
    policeCarMax = 0;
    swatCarMax = 0;
    civilianDeadCount = 0;
    policeDeadCount = 0;
    activeCivilians = 0;
    isAlert = false;
    enterCarCheck = false;
    grenadeCheck = false;
    pauseCheck = false;
    snowCheck = false;
    policyPanelOn = false;
    rateUsCount = 0;
}

void GameConstants::resetForGameplayStart() {
    isLevelComplete = false;
    isLevelFail = false;
    firstObjectiveCleared = false;
    enemyDeadCount = 0;
    policeCarMax = 0;
    swatCarMax = 0;
    // These belong to the scene that set them; left over, they break the next
    // one: a stale pause flag freezes every AI, a stale grenade flag refuses
    // every throw, a stale enter request lets the next passing car claim the
    // hero, and the walkers counted here were destroyed with their scene.
    pauseCheck = false;
    grenadeCheck = false;
    enterCarCheck = false;
    activeCivilians = 0;
    isAlert = false;
}

}  // namespace ct

/*
 * Gives the run-wide globals their storage and start values, and fixes the texts of preference
 * keys and store links. The list CROAKTOWN_RUN_GLOBALS is expanded three times here, to define
 * each global, to restore each one and to reset the flagged ones, so a new entry in the list
 * reaches all three without an edit in this code. Build settings arrive as macros, and the
 * rewarded game ID is checked while compiling.
 */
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

#define CROAKTOWN_DEFINE_GLOBAL(type, name, start, resetAtGameplayStart) \
    type GameConstants::name = start;
// An entry such as X(int, activeLevel, 1, false) becomes int GameConstants::activeLevel = 1; here.
CROAKTOWN_RUN_GLOBALS(CROAKTOWN_DEFINE_GLOBAL)
#undef CROAKTOWN_DEFINE_GLOBAL

const std::string GameConstants::unlockedLevels = "unlockedLevels";
const std::string GameConstants::skippedLevels = "skippedLevels";
const std::string GameConstants::currency = "currency";
const std::string GameConstants::tutorial = "tutorial";
const std::string GameConstants::rateUs = "rateUs";
const std::string GameConstants::privacy = "privacy";
const std::string GameConstants::entryCheck = "entryCheck";
const std::string GameConstants::car1 = "car1";
// From here on the key text differs from the member name; changing a text would leave values saved
// under the old one unread.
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
// The first operand is made a std::string because two string literals cannot be joined with +.
const std::string GameConstants::rateUsLink =
    std::string(CROAKTOWN_STORE_DETAILS_ADDRESS) + CROAKTOWN_PACKAGE_NAME;
const std::string GameConstants::marketingLink =
    std::string(CROAKTOWN_STORE_DETAILS_ADDRESS) + CROAKTOWN_MARKETING_PACKAGE_NAME;
const std::string GameConstants::moreAppsLink = CROAKTOWN_MORE_APPS_ADDRESS;

void GameConstants::restoreProgramStart() {
#define CROAKTOWN_RESTORE_GLOBAL(type, name, start, resetAtGameplayStart) name = (start);
    CROAKTOWN_RUN_GLOBALS(CROAKTOWN_RESTORE_GLOBAL)
#undef CROAKTOWN_RESTORE_GLOBAL
}

void GameConstants::resetForGameplayStart() {
// The flag is a literal in each entry: enemyDeadCount (true) goes back to 0, activeLevel (false)
// keeps its value.
#define CROAKTOWN_RESET_GLOBAL(type, name, start, resetAtGameplayStart) \
    if (resetAtGameplayStart) (name) = (start);
    CROAKTOWN_RUN_GLOBALS(CROAKTOWN_RESET_GLOBAL)
#undef CROAKTOWN_RESET_GLOBAL
}

}  // namespace ct

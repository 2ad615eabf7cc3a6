#pragma once

// Account identifiers and store addresses are settings of the build (CMake
// cache variables, see cmake/GameSettings.cmake), never literals in code.
#if !defined(CROAKTOWN_REWARDED_GAME_ID) || !defined(CROAKTOWN_PACKAGE_NAME) ||                \
    !defined(CROAKTOWN_MARKETING_PACKAGE_NAME) || !defined(CROAKTOWN_STORE_DETAILS_ADDRESS) || \
    !defined(CROAKTOWN_MORE_APPS_ADDRESS) || !defined(CROAKTOWN_ADS_APP_ID) ||                 \
    !defined(CROAKTOWN_ADS_BANNER_ID) || !defined(CROAKTOWN_ADS_MENU_INTERSTITIAL_ID) ||       \
    !defined(CROAKTOWN_ADS_GAMEPLAY_INTERSTITIAL_ID) || !defined(CROAKTOWN_ADS_REWARDED_ID) || \
    !defined(CROAKTOWN_ANALYTICS_GAME_KEY)
#error "game settings missing: configure through CMake (cmake/GameSettings.cmake)"
#endif

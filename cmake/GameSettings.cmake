# Account identifiers and store addresses of the game: settings of the build,
# handed to the game code as compile definitions. Override with -DNAME=value.
set(CROAKTOWN_REWARDED_GAME_ID "3581427" CACHE STRING "rewarded-video ads game id (seven digits)")
set(CROAKTOWN_PACKAGE_NAME "com.croaktown.frogcity" CACHE STRING "this game's package identifier")
set(CROAKTOWN_MARKETING_PACKAGE_NAME "com.croaktown.frogracer" CACHE STRING
    "package identifier of the cross-promoted game")
set(CROAKTOWN_STORE_DETAILS_ADDRESS "market://details?id=" CACHE STRING
    "app store app-details address, followed by a package identifier")
set(CROAKTOWN_MORE_APPS_ADDRESS "market://search?q=pub:Croaktown" CACHE STRING
    "app store page listing the maker's games")
set(CROAKTOWN_ADS_APP_ID "ca-app-pub-4821730964018352~6273019584" CACHE STRING
    "mobile ads app id (16-digit publisher, 10-digit app number)")
set(CROAKTOWN_ADS_BANNER_ID "ca-app-pub-4821730964018352/1048273651" CACHE STRING "banner unit id")
set(CROAKTOWN_ADS_MENU_INTERSTITIAL_ID "ca-app-pub-4821730964018352/2937461058" CACHE STRING
    "selection-screen interstitial unit id")
set(CROAKTOWN_ADS_GAMEPLAY_INTERSTITIAL_ID "ca-app-pub-4821730964018352/8164205937" CACHE STRING
    "gameplay interstitial unit id")
set(CROAKTOWN_ADS_REWARDED_ID "ca-app-pub-4821730964018352/5392817460" CACHE STRING
    "rewarded ad unit id")
set(CROAKTOWN_ANALYTICS_GAME_KEY "croaktown-dev" CACHE STRING "analytics project key (not a secret)")

function(croaktown_game_settings target)
  foreach(v CROAKTOWN_REWARDED_GAME_ID CROAKTOWN_PACKAGE_NAME CROAKTOWN_MARKETING_PACKAGE_NAME
            CROAKTOWN_STORE_DETAILS_ADDRESS CROAKTOWN_MORE_APPS_ADDRESS CROAKTOWN_ADS_APP_ID
            CROAKTOWN_ADS_BANNER_ID CROAKTOWN_ADS_MENU_INTERSTITIAL_ID
            CROAKTOWN_ADS_GAMEPLAY_INTERSTITIAL_ID CROAKTOWN_ADS_REWARDED_ID
            CROAKTOWN_ANALYTICS_GAME_KEY)
    target_compile_definitions(${target} PRIVATE ${v}="${${v}}")
  endforeach()
endfunction()

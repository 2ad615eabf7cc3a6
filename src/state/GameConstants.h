#pragma once
#include <string>

namespace ct {

// The run-wide globals that scenes hand to each other, and the name of every
// preferences key, so that no other class spells a key. Never instantiated.
class GameConstants {
public:
    GameConstants() = delete;

    // ---- progress and selection -------------------------------------------
    static int activeLevel;
    static int activeCharacter;

    // ---- mission progress of the current level -----------------------------
    static bool isLevelComplete;
    static bool isLevelFail;
    static int enemyDeadCount;
    static bool firstObjectiveCleared;

    // ---- wanted level, population and kills --------------------------------
    static int policeCarMax;
    static int swatCarMax;
    static int civilianDeadCount;
    static int policeDeadCount;
    static int activeCivilians;
    // Raised by scene wiring only; the scripted runners answer it.
    static bool isAlert;

    // ---- input interlocks and one-shot guards -------------------------------
    static bool enterCarCheck;
    static bool grenadeCheck;
    static bool pauseCheck;
    static bool snowCheck;
    static bool policyPanelOn;
    static int rateUsCount;

    // ---- preferences keys ---------------------------------------------------
    static const std::string unlockedLevels;
    static const std::string currency;
    static const std::string tutorial;
    static const std::string rateUs;
    static const std::string privacy;
    static const std::string entryCheck;
    static const std::string car1;
    static const std::string pistol, smg, shotgun, rifle;
    static const std::string pistol2, smg2, shotgun2, rifle2;
    static const std::string pistol3, smg3, shotgun3, rifle3;

    // ---- outside references (values are build settings) ---------------------
    static const std::string RewardedAdsAndroidID;
    static const std::string packageName;
    static const std::string marketingPackageName;
    // The store's app-details address; a package identifier completes it.
    static const std::string storeDetailsAddress;
    static const std::string rateUsLink;
    static const std::string marketingLink;
    static const std::string moreAppsLink;

    // Every global back to its program-start value. The game never calls this
    // (globals live until the program exits); tests and tools that run several
    // games in one process do.
    static void restoreProgramStart();
    // The per-level globals that a gameplay scene puts back when it starts.
    static void resetForGameplayStart();
};

}  // namespace ct

#pragma once
#include <string>

namespace ct {

// The run-wide globals, declared once: type, name, program-start value, and
// whether a gameplay scene puts it back when it starts. This one list makes
// the members of GameConstants, their program-start values, the reset at
// gameplay start and the console's `global.NAME`.
#define CROAKTOWN_RUN_GLOBALS(X)                                                        \
    /* progress and selection */                                                        \
    X(int, activeLevel, 1, false)                                                       \
    X(int, activeCharacter, 1, false)                                                   \
    /* mission progress of the current level */                                         \
    X(bool, isLevelComplete, false, true)                                               \
    X(bool, isLevelFail, false, true)                                                   \
    X(int, enemyDeadCount, 0, true)                                                     \
    X(bool, firstObjectiveCleared, false, true)                                         \
    /* wanted level, population and kills; the kill counts run on across levels */      \
    X(int, policeCarMax, 0, true)                                                       \
    X(int, swatCarMax, 0, true)                                                         \
    X(int, civilianDeadCount, 0, false)                                                 \
    X(int, policeDeadCount, 0, false)                                                   \
    /* the walkers counted here were destroyed with the scene that counted them */      \
    X(int, activeCivilians, 0, true)                                                    \
    /* raised by scene wiring only; the scripted runners answer it */                   \
    X(bool, isAlert, false, true)                                                       \
    /* input interlocks and one-shot guards. Left over from the last scene, a stale  */ \
    /* enter request lets the next passing car claim the hero, a stale grenade flag  */ \
    /* refuses every throw, a stale pause flag freezes every AI.                     */ \
    X(bool, enterCarCheck, false, true)                                                 \
    X(bool, grenadeCheck, false, true)                                                  \
    X(bool, pauseCheck, false, true)                                                    \
    X(bool, snowCheck, false, false)                                                    \
    X(bool, policyPanelOn, false, false)                                                \
    X(int, rateUsCount, 0, false)

// The run-wide globals that scenes hand to each other, and the name of every
// preferences key, so that no other class spells a key. Never instantiated.
class GameConstants {
public:
    GameConstants() = delete;

#define CROAKTOWN_DECLARE_GLOBAL(type, name, start, resetAtGameplayStart) static type name;
    CROAKTOWN_RUN_GLOBALS(CROAKTOWN_DECLARE_GLOBAL)
#undef CROAKTOWN_DECLARE_GLOBAL

    // Bounds of the stored numbers the game counts with, far above anything play reaches, so
    // a sum of them never overflows. (How many levels there are is the gameplay scene's to say:
    // mission/GameLevels.h.)
    static constexpr int maxCurrency = 1000000000;
    static constexpr int maxAmmo = 1000000;

    // ---- preferences keys ---------------------------------------------------
    static const std::string unlockedLevels;
    static const std::string skippedLevels;  // state/SkippedLevels.h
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

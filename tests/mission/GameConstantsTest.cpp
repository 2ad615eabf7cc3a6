/*
 * Pins down the run's shared state: the texts of the saved keys, the defaults of a first launch,
 * what a gameplay start resets, the form of the outside links and the console's access. The values
 * are statics of GameConstants, so C++ code and the console work on the same storage. The console
 * tests go both ways, writing through globals() and reading the static, then the reverse.
 */
#include <gtest/gtest.h>

#include <limits>

#include "mission/GameLevels.h"
#include "platform/console/ConsoleError.h"
#include "platform/console/Globals.h"
#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

class GameConstantsTest : public test::RunStateFixture {};

// Saved games depend on these exact texts; a changed spelling loses progress.
TEST_F(GameConstantsTest, KeyTextsAreTheSavedNames) {
    // Each pair holds a pointer to the constant and the text it must have. The texts do not always
    // follow the member names: pistol is saved as "Handgun" and rifle as "Assault Rifle", so a
    // name cannot stand in for its key.
    const std::pair<const std::string*, const char*> keys[] = {
        {&GC::unlockedLevels, "unlockedLevels"},
        {&GC::currency, "currency"},
        {&GC::tutorial, "tutorial"},
        {&GC::rateUs, "rateUs"},
        {&GC::privacy, "privacy"},
        {&GC::entryCheck, "entryCheck"},
        {&GC::car1, "car1"},
        {&GC::pistol, "Handgun"},
        {&GC::smg, "SMG"},
        {&GC::shotgun, "Shotgun"},
        {&GC::rifle, "Assault Rifle"},
        {&GC::pistol2, "Handgun2"},
        {&GC::smg2, "SMG2"},
        {&GC::shotgun2, "Shotgun2"},
        {&GC::rifle2, "Assault Rifle2"},
        {&GC::pistol3, "Handgun3"},
        {&GC::smg3, "SMG3"},
        {&GC::shotgun3, "Shotgun3"},
        {&GC::rifle3, "Assault Rifle3"},
    };
    for (auto& [member, text] : keys) EXPECT_EQ(*member, text);
}

TEST_F(GameConstantsTest, FirstLaunchFindsNoKeysAndReadsDefaults) {
    auto& p = engine->prefs();
    EXPECT_FALSE(p.hasKey(GC::unlockedLevels));
    // The second argument is what a missing key reads as, so currency starts at 0 and
    // unlockedLevels at 1 with nothing stored.
    EXPECT_EQ(p.getInt(GC::currency, 0), 0);
    EXPECT_EQ(p.getInt(GC::unlockedLevels, 1), 1);
    EXPECT_EQ(GC::activeLevel, 1);
    EXPECT_EQ(GC::activeCharacter, 1);
}

TEST_F(GameConstantsTest, GameplayStartResetsPerLevelStateOnly) {
    // Every value is first moved off what the reset should leave; otherwise a reset that skipped
    // one would still pass.
    GC::isLevelComplete = GC::isLevelFail = GC::firstObjectiveCleared = true;
    GC::enemyDeadCount = 4;
    GC::policeCarMax = 2;
    GC::swatCarMax = 1;
    GC::pauseCheck = GC::grenadeCheck = GC::enterCarCheck = true;
    GC::activeCivilians = 12;
    // Run-wide: survive every gameplay scene.
    GC::activeLevel = 6;
    GC::civilianDeadCount = 7;
    GC::policeDeadCount = 3;
    GC::snowCheck = true;
    GC::rateUsCount = 2;
    GC::policyPanelOn = true;

    GC::resetForGameplayStart();

    EXPECT_FALSE(GC::isLevelComplete);
    EXPECT_FALSE(GC::isLevelFail);
    EXPECT_FALSE(GC::firstObjectiveCleared);
    EXPECT_EQ(GC::enemyDeadCount, 0);
    EXPECT_EQ(GC::policeCarMax, 0);
    EXPECT_EQ(GC::swatCarMax, 0);
    EXPECT_FALSE(GC::pauseCheck);
    EXPECT_FALSE(GC::grenadeCheck);
    EXPECT_FALSE(GC::enterCarCheck);
    EXPECT_EQ(GC::activeCivilians, 0);

    // The run-wide values must come through unchanged. A new per-level field belongs in the group
    // above, a new run-wide one here.
    EXPECT_EQ(GC::activeLevel, 6);
    EXPECT_EQ(GC::civilianDeadCount, 7);
    EXPECT_EQ(GC::policeDeadCount, 3);
    EXPECT_TRUE(GC::snowCheck);
    EXPECT_EQ(GC::rateUsCount, 2);
    EXPECT_TRUE(GC::policyPanelOn);
}

TEST_F(GameConstantsTest, OutsideReferencesHaveTheirForms) {
    // The size is asserted first because the digit loop would pass on an empty text without
    // checking anything.
    ASSERT_EQ(GC::RewardedAdsAndroidID.size(), 7u);
    for (char c : GC::RewardedAdsAndroidID) EXPECT_TRUE(c >= '0' && c <= '9');
    // The link must end in the package name, so changing one without the other fails here.
    EXPECT_TRUE(GC::rateUsLink.ends_with(GC::packageName));
    EXPECT_TRUE(GC::marketingLink.ends_with(GC::marketingPackageName));
    EXPECT_NE(GC::rateUsLink, GC::marketingLink);
    for (auto* link : {&GC::rateUsLink, &GC::marketingLink, &GC::moreAppsLink})
        EXPECT_TRUE(App::allowedUrl(*link)) << *link;
}

TEST_F(GameConstantsTest, ConsoleReachesTheVeryGlobals) {
    globals().set("activeLevel", 2);
    EXPECT_EQ(GC::activeLevel, 2);
    // A level the gameplay scene has no level for is refused where it comes in, so nothing
    // counts past it (it once took up to 30, and levels 11 to 30 failed to start).
    const int last = gameLevels();
    ASSERT_GT(last, 0);
    // last + 1 is the nearest level out of range and guards against an off-by-one. The plain 30 is
    // a bad value only while gameLevels() stays below 30.
    for (int bad : {0, -1, last + 1, 30, std::numeric_limits<int>::max()}) {
        EXPECT_THROW(globals().set("activeLevel", bad), ConsoleError) << bad;
        // A refused write must leave the earlier 2 in place, not a clamped or half-applied value.
        EXPECT_EQ(GC::activeLevel, 2);
    }
    // The last level itself is accepted, so the upper bound is inclusive.
    globals().set("activeLevel", last);
    EXPECT_EQ(GC::activeLevel, last);
    globals().set("activeLevel", 2);
    // The other direction: written in C++, read through the console.
    GC::pauseCheck = true;
    EXPECT_EQ(globals().get("pauseCheck"), true);
    // Console names are plain strings the compiler cannot check, so a renamed or dropped one shows
    // up here.
    for (const char* name :
         {"activeLevel", "activeCharacter", "isLevelComplete", "isLevelFail", "enemyDeadCount",
          "firstObjectiveCleared", "policeCarMax", "swatCarMax", "civilianDeadCount",
          "policeDeadCount", "activeCivilians", "isAlert", "enterCarCheck", "grenadeCheck",
          "pauseCheck", "snowCheck", "policyPanelOn", "rateUsCount"})
        EXPECT_TRUE(globals().has(name)) << name;
}

}  // namespace
}  // namespace ct

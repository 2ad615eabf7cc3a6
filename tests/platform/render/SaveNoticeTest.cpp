/*
 * Checks when the notice about failed saves appears and when it goes away. Each test makes a Prefs
 * that cannot save, then asks one SaveNotice for its text at times it passes in itself, so nothing
 * waits on a real clock. The notice remembers what it has shown, so the order of the calls
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SaveNotice.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

TEST(SaveNotice, ShowsTheFirstFailedSaveOnceForAFewSeconds) {
    const fs::path dir = fs::temp_directory_path() / ("ct-notice-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A plain file cannot have folders below it, so the database path under it can never be
    // created and the save fails.
    std::ofstream(dir / "blocker") << "a plain file where the data folder should be";
    Log log;
    log.setEcho(false);
    auto prefs = Prefs::open((dir / "blocker" / "data" / "prefs.sqlite3").string(), log);
    SaveNotice notice;

    EXPECT_EQ(notice.text(*prefs, 0.0), "");  // nothing failed yet
    prefs->setInt("currency", 507);
    ASSERT_FALSE(prefs->save());
    // The display time counts from this call at 10.0, the first after the failure.
    const std::string first = notice.text(*prefs, 10.0);
    EXPECT_NE(first.find("Your progress cannot be saved"), std::string::npos) << first;
    EXPECT_NE(first.find("blocker"), std::string::npos) << first;
    EXPECT_EQ(notice.text(*prefs, 10.0 + SaveNotice::kShownSeconds - 0.1), first);
    EXPECT_EQ(notice.text(*prefs, 10.0 + SaveNotice::kShownSeconds + 0.1), "");
    // Later failures in the same run do not bring it back.
    ASSERT_FALSE(prefs->save());
    EXPECT_EQ(notice.text(*prefs, 30.0), "");
    fs::remove_all(dir);
}

TEST(SaveNotice, ASessionThatMaySaveNothingSaysSoFromTheStart) {
    Log log;
    log.setEcho(false);
    auto prefs = Prefs::refused("another copy of the game is using the data folder '/d'", log);
    SaveNotice notice;
    // No save has been tried yet: the refusal alone brings up the text, with its reason included.
    const std::string text = notice.text(*prefs, 1.0);
    EXPECT_NE(text.find("will not be saved"), std::string::npos) << text;
    EXPECT_NE(text.find("another copy of the game"), std::string::npos) << text;
    EXPECT_EQ(notice.text(*prefs, 1.0 + SaveNotice::kShownSeconds + 0.1), "");
    ASSERT_FALSE(prefs->save());  // its refused saves do not show it again
    EXPECT_EQ(notice.text(*prefs, 30.0), "");
}

}  // namespace
}  // namespace ct

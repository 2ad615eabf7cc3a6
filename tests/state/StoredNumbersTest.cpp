// Numbers the game counts with, as a store may hold them (an older build's, a hand-edited
// file): they read as the nearest end of their range, and are written so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"
#include "support/RunStateFixture.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

using GC = GameConstants;

struct Stored {
    const std::string* key;
    int stored;
    int read;
};

// The gameplay scene has ten levels: 11 means all of them completed.
const Stored kStored[] = {
    {&GC::unlockedLevels, INT_MIN, 1},
    {&GC::unlockedLevels, 0, 1},
    {&GC::unlockedLevels, 31, 11},
    {&GC::unlockedLevels, 7, 7},
    {&GC::currency, INT_MAX, GC::maxCurrency},
    {&GC::currency, -5, 0},
    {&GC::currency, 507, 507},
    {&GC::pistol2, INT_MAX, GC::maxAmmo},
    {&GC::rifle, INT_MIN, 0},
    {&GC::smg2, 92, 92},
    {&GC::privacy, 5, 5},  // a flag: only 1 means yes, nothing to bound
};

class StoredNumbersTest : public test::RunStateFixture {
protected:
    void SetUp() override {
        config.dataDir = dir.string();
        RunStateFixture::SetUp();
    }
    // A store holding `values` as they are, written past the game's checks as another program
    // would, opened by a fresh engine.
    void writeStore(const std::map<std::string, int>& values) {
        engine.reset();
        const std::string file = (dir / "prefs.sqlite3").string();
        fs::remove(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "CREATE TABLE prefs_sum(sum INTEGER NOT NULL);";
        for (auto& [k, v] : values)
            sql += "INSERT INTO prefs VALUES('" + k + "', " + std::to_string(v) + ");";
        sql += "INSERT INTO prefs_sum VALUES(" +
               std::to_string(static_cast<int64_t>(Prefs::checksum(values))) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        engine = std::make_unique<Engine>(config);
    }
    test::TempDataDir data{"ct-stored"};
    const fs::path& dir = data.path();
};

TEST_F(StoredNumbersTest, ReadAndWrittenWithinTheirRange) {
    for (const Stored& s : kStored) {
        SCOPED_TRACE(*s.key + " stored as " + std::to_string(s.stored));
        writeStore({{*s.key, s.stored}});
        EXPECT_EQ(engine->prefs().getInt(*s.key), s.read);
        engine->prefs().setInt(*s.key, s.stored);
        EXPECT_EQ(engine->prefs().getInt(*s.key), s.read);
        EXPECT_EQ(engine->prefs().all().at(*s.key), s.read);  // what a save writes
    }
}

}  // namespace
}  // namespace ct

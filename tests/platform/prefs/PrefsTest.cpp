/*
 * Checks that a Prefs store keeps its integers across openings of one SQLite file, and what it
 * does when that file is damaged, locked, removed or cut short. A program run is modelled by
 * opening Prefs again on the same path, and damage is made behind its back with raw bytes or raw
 * SQL. The outcome is read from the values loaded, the number of errors logged and the files left
 * in a temporary folder made for each test. A second Log is used where errors of a later run must
 * be counted apart from those of the first.
 */
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

// A path that cannot be opened gives an empty string rather than an error, so callers compare the
// content or its size.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so the next opening of the file sees
// all the bytes. It does not create folders.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The seed is fixed, so each call gives the same sequence: a failure can be repeated, and a short
// result is the beginning of a longer one.
std::string randomBytes(size_t n) {
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Builds a database at `p` from raw SQL, the way another tool or an older build might have.
void makeDb(const fs::path& p, const std::string& sql) {
    // sqlite3_open creates a missing file but keeps an existing one, so the same helper also edits
    // a store that Prefs has already written.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before SQLite frees it, and the result is checked only after the
    // close, so a failing statement does not leave the connection open. A failed ASSERT here
    // returns from this helper only; the calling test goes on unless it checks for it.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// Has the right shape but comes without a prefs_sum table, so the cases built on it expect a
// complaint about a row and not about the sum.
const char* kGoodTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// Tests that tamper with a saved store rely on the keys 'a' and 'b' being here and on their values
// differing from the ones they write.
const std::map<std::string, int> kSaved = {{"a", 1}, {"b", 2}, {"currency", 507}, {"level", 4}};

// A store as the game writes it, holding kSaved.
void savedStore(const fs::path& p) {
    // A log of its own keeps anything reported here out of the error count of the calling test.
    Log quiet;
    quiet.setEcho(false);
    auto prefs = Prefs::open(p.string(), quiet);
    for (auto& [k, v] : kSaved) prefs->setInt(k, v);
    ASSERT_TRUE(prefs->save());
}

// Accepts the prefix followed by exactly 15 characters: eight digits, a T and six digits, as in
// prefs.db.corrupt-12345678T123456. The length is checked first, so the loop covers the whole
// stamp and a name with anything after it is refused.
bool stampedAsideName(const std::string& name) {
    const std::string prefix = "prefs.db.corrupt-";
    if (name.size() != prefix.size() + 15 || name.rfind(prefix, 0) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (i == prefix.size() + 8 ? name[i] != 'T' : !digit) return false;
    }
    return true;
}

// Gives each test an empty folder and a path in it where no file exists yet. A test may point the
// path elsewhere, as long as it does so before calling run, which reads it at that moment.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in this buffer with a unique ending, so the folder
        // name is only valid after the call.
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = (dir / "prefs.db").string();
        log.setEcho(false);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh "program run" on the same file.
    std::unique_ptr<Prefs> run(Log& l) { return Prefs::open(file, l); }

    // Matches the prefix alone, so a moved file is counted whatever its ending; stampedAsideName
    // is the strict check. Directory order is unspecified, hence the sort. Subfolders are not
    // searched.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0) out.push_back(e.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    std::string file;
    Log log;
};

TEST_F(PrefsTest, ValuesSurviveProgramRuns) {
    // Keys and values likely to break a careless round trip: an empty key, both ends of the int
    // range, SQL inside a key, text outside ASCII and a NUL inside a key. That last one needs its
    // explicit length of 10 (3 + 1 + 6), or the string would end after "nul".
    const std::map<std::string, int> values = {
        {"audio.music", 80},
        {"", 1},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
        {"'; DROP TABLE prefs; --", -1},
        {"ключ \"quoted\"", 42},
        {std::string("nul\0inside", 10), 5},
    };
    {
        auto p = run(log);
        EXPECT_EQ(p->file(), file);
        for (auto& [k, v] : values) p->setInt(k, v);
        ASSERT_TRUE(p->save());
    }
    Log second;
    second.setEcho(false);
    auto p = run(second);
    EXPECT_EQ(p->all(), values);
    // No saved value is 999, so a key that was lost shows up as the fallback.
    for (auto& [k, v] : values) EXPECT_EQ(p->getInt(k, 999), v) << k;
    EXPECT_EQ(log.errorCount() + second.errorCount(), 0u);
}

TEST_F(PrefsTest, CreatesParentFoldersAndOverwritesOnResave) {
    // Neither "a" nor "b" exists yet, so the first save depends on both folders being made.
    file = (dir / "a" / "b" / "prefs.db").string();
    {
        auto p = run(log);
        EXPECT_FALSE(fs::exists(file));  // nothing written before the first save
        p->setInt("x", 1);
        ASSERT_TRUE(p->save());
        p->setInt("x", 2);
        ASSERT_TRUE(p->save());
    }
    EXPECT_EQ(run(log)->getInt("x"), 2);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(PrefsTest, UnsavedChangesAreLost) {
    {
        auto p = run(log);
        p->setInt("kept", 1);
        ASSERT_TRUE(p->save());
        // None of these four changes is followed by a save, so the end of the block must drop them
        // all, the deletion included, and leave kept=1 in the file.
        p->setInt("kept", 2);
        p->setInt("unsaved", 3);
        p->deleteAll();
        p->setInt("late", 4);
    }
    auto p = run(log);
    EXPECT_EQ(p->all(), (std::map<std::string, int>{{"kept", 1}}));
}

TEST_F(PrefsTest, DefaultsAndHasKey) {
    auto p = run(log);
    EXPECT_FALSE(p->hasKey("missing"));
    EXPECT_EQ(p->getInt("missing"), 0);
    EXPECT_EQ(p->getInt("missing", -7), -7);
    // Zero is also what getInt gives for a missing key by default, so only hasKey and the fallback
    // of -7 can tell a stored zero from no value.
    p->setInt("zero", 0);
    EXPECT_TRUE(p->hasKey("zero"));
    EXPECT_EQ(p->getInt("zero", -7), 0);
    EXPECT_FALSE(p->hasKey("missing"));  // lookups do not create keys
}

TEST_F(PrefsTest, DeletionsArePersisted) {
    {
        auto p = run(log);
        p->setInt("a", 1);
        p->setInt("b", 2);
        p->setInt("c", 3);
        ASSERT_TRUE(p->save());
        p->deleteKey("b");
        // Deleting a key that was never set must neither fail nor spoil the save that follows.
        p->deleteKey("never-set");
        EXPECT_FALSE(p->hasKey("b"));
        ASSERT_TRUE(p->save());
    }
    {
        auto p = run(log);
        EXPECT_EQ(p->all(), (std::map<std::string, int>{{"a", 1}, {"c", 3}}));
        // This run set none of the keys itself, so the deletion has to reach rows that were only
        // loaded from the file.
        p->deleteAll();
        EXPECT_TRUE(p->all().empty());
        ASSERT_TRUE(p->save());
    }
    EXPECT_TRUE(run(log)->all().empty());
    EXPECT_EQ(log.errorCount(), 0u);
}

// Another writer's rows (a second copy of the game, a newer build) survive this process's saves:
// a save writes only the keys this process set or deleted since its last save.
TEST_F(PrefsTest, SaveWritesOnlyTheKeysThatChanged) {
    auto p = run(log);
    p->setInt("a", 1);
    p->setInt("b", 2);
    p->setInt("gone", 3);
    ASSERT_TRUE(p->save());

    // Meanwhile someone else adds a key and changes one this process does not touch again.
    std::map<std::string, int> theirs = {{"a", 1}, {"b", 20}, {"gone", 3}, {"theirs", 9}};
    // The sum must cover all four rows as they now stand, or the next opening would take the file
    // for a damaged one. The cast is there because SQLite integers are signed 64-bit.
    makeDb(file,
           "UPDATE prefs SET value = 20 WHERE key = 'b';"
           "INSERT INTO prefs VALUES('theirs', 9);"
           "UPDATE prefs_sum SET sum = " +
               std::to_string(static_cast<int64_t>(Prefs::checksum(theirs))) + ";");

    p->setInt("a", 5);
    p->deleteKey("gone");
    ASSERT_TRUE(p->save());
    ASSERT_TRUE(p->save());  // nothing changed: nothing written
    Log next;
    next.setEcho(false);
    // Both writers' work is there: a=5 and the deletion of "gone" come from this process, b=20 and
    // "theirs" from the other. This process last set b to 2 before its first save, so that old
    // value must not be written again.
    EXPECT_EQ(run(next)->all(), (std::map<std::string, int>{{"a", 5}, {"b", 20}, {"theirs", 9}}));
    EXPECT_EQ(log.errorCount() + next.errorCount(), 0u);
}

TEST_F(PrefsTest, MemoryOnlyStoreWritesNothing) {
    // With the empty test folder as working directory, a file created under a relative name would
    // land where the last check sees it. The old directory is put back before TearDown removes
    // this one.
    fs::path cwd = fs::current_path();
    fs::current_path(dir);
    {
        Prefs p;
        EXPECT_EQ(p.file(), "");
        p.setInt("a", 5);
        EXPECT_TRUE(p.save());
        EXPECT_EQ(p.getInt("a"), 5);
    }
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir));
}

// One way to spoil a file and the text its error must contain. The maker is a plain function
// pointer, so the lambdas cannot capture. An empty reason matches any line, for damage where the
// wording is left open.
struct CorruptCase {
    const char* name;
    void (*make)(const fs::path&);
    const char* reason;  // part of the error line
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

const CorruptCase kCorruptCases[] = {
    {"RandomBytes", [](const fs::path& p) { writeBytes(p, randomBytes(4096)); },
     "file is not a database"},
    {"TextFile", [](const fs::path& p) { writeBytes(p, "volume=80\n"); }, "not a database"},
    {"OtherSchema",
     [](const fs::path& p) {
         // A sound SQLite database that belongs to something else; it must be set aside like a
         // broken one.
         makeDb(p, "CREATE TABLE settings(name TEXT); INSERT INTO settings VALUES('x');");
     },
     "no prefs table"},
    {"PrefsTableWrongColumns",
     [](const fs::path& p) { makeDb(p, "CREATE TABLE prefs(name TEXT, v INTEGER);"); },
     "another shape"},
    // Rows of these read fine, but every save into them fails ("datatype mismatch").
    {"PrefsTableOtherTypes",
     [](const fs::path& p) {
         makeDb(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value BLOB NOT NULL) STRICT;"
                "INSERT INTO prefs VALUES('a', x'01');");
     },
     "another shape"},
    {"PrefsTableCheckConstraint",
     [](const fs::path& p) {
         // Column names and types are those of a good table; only the CHECK differs, and it would
         // refuse the 7 saved later in the test.
         makeDb(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL "
                "CHECK(value < 0));");
     },
     "another shape"},
    {"TriggerOfAnotherProgram",
     [](const fs::path& p) {
         // The table itself is fine, but the trigger would abort each insert, so it has to be
         // looked for separately.
         makeDb(
             p,
             std::string(kGoodTable) +
                 "CREATE TRIGGER t BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     "trigger 't'"},
    {"ValueChangedBehindTheSum",
     [](const fs::path& p) {
         // To SQLite this is an ordinary, valid update. Only the stored sum, still computed for
         // b=2, gives the change away.
         savedStore(p);
         makeDb(p, "UPDATE prefs SET value = 99 WHERE key = 'b';");
     },
     "do not match their sum"},
    {"RowLostBehindTheSum",
     [](const fs::path& p) {
         savedStore(p);
         makeDb(p, "DELETE FROM prefs WHERE key = 'a';");
     },
     "do not match their sum"},
    {"SumRowMissing",
     [](const fs::path& p) {
         // The prefs_sum table stays but is empty, which must not pass for a store that has no
         // sum.
         savedStore(p);
         makeDb(p, "DELETE FROM prefs_sum;");
     },
     "0 rows"},
    {"TextValue",
     [](const fs::path& p) {
         // An INTEGER column keeps text that is not a number as text. The good row 'a' beside it
         // must not be loaded either, since the test expects an empty store.
         makeDb(p,
                std::string(kGoodTable) + "INSERT INTO prefs VALUES('a', 1), ('volume', 'loud');");
     },
     "volume"},
    {"RealValue",
     [](const fs::path& p) {
         // A column of INTEGER affinity would turn 1.0 into 1, but 0.5 has no exact integer form
         // and stays a real.
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES('volume', 0.5);");
     },
     "not an integer"},
    {"BlobKey",
     [](const fs::path& p) {
         // A TEXT column does not convert blobs, so the key really is stored as one.
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES(x'00ff', 1);");
     },
     "not text"},
    {"ValueAboveInt32",
     [](const fs::path& p) {
         // One more than INT_MAX. SQLite holds it without trouble in 64 bits, so narrowing it
         // unchecked would give a wrong value.
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES('volume', 2147483648);");
     },
     "out of range"},
    {"ValueBelowInt32",
     [](const fs::path& p) {
         // One less than INT_MIN, the same limit from the other side.
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES('volume', -2147483649);");
     },
     "out of range"},
    {"DamagedPage",
     [](const fs::path& p) {
         // The page size only takes effect if set before the first table is created. The offsets
         // below count on 1024 bytes.
         std::string sql = std::string("PRAGMA page_size=1024;") + kGoodTable;
         sql +=
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
             "INSERT INTO prefs SELECT 'key-' || i, i FROM n;";
         makeDb(p, sql);
         std::string bytes = readBytes(p);
         // Makes sure the replaced range, bytes 4096 to 6143 or pages 5 and 6, lies well inside
         // the file. The replacement has the same length, so the file size does not give the
         // damage away.
         ASSERT_GT(bytes.size(), 8 * 1024u);
         // Scribble over pages in the middle, leaving the header and schema page intact.
         bytes.replace(4 * 1024, 2 * 1024, randomBytes(2 * 1024));
         writeBytes(p, bytes);
     },
     ""},
    // Rows read fine; only the key index is damaged, which a full read never touches.
    {"DamagedIndex",
     [](const fs::path& p) {
         makeDb(p, std::string("PRAGMA page_size=1024;") + kGoodTable +
                       "INSERT INTO prefs VALUES('a', 1), ('b', 2);");
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         sqlite3_stmt* st = nullptr;
         // The TEXT primary key makes SQLite create an index by itself, the only one in this file.
         // Its root page is looked up rather than assumed.
         sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &st,
                            nullptr);
         ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
         const long page = sqlite3_column_int(st, 0);
         sqlite3_finalize(st);
         sqlite3_close(db);
         std::string bytes = readBytes(p);
         // Pages are numbered from 1, so page n starts at (n - 1) * 1024; a root page of 3 would
         // start at byte 2048.
         bytes.replace(static_cast<size_t>((page - 1) * 1024), 1024, randomBytes(1024));
         writeBytes(p, bytes);
     },
     ""},
};

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, MovedAsideIntactAndStartsEmpty) {
    GetParam().make(file);
    // A failed ASSERT inside the maker only leaves the maker, so the test has to stop here itself
    // or it would go on with a file that was never prepared.
    if (HasFatalFailure()) return;
    // Taken before Prefs opens the file, as the reference for proving that the moved copy is
    // identical byte for byte.
    const std::string original = readBytes(file);

    auto p = run(log);
    EXPECT_TRUE(p->all().empty());
    ASSERT_EQ(log.errorCount(), 1u);
    const std::string& line = log.lines().back().text;
    EXPECT_NE(line.find("'" + file + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_NE(line.find("moved aside"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;

    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(stampedAsideName(aside[0].filename().string())) << aside[0];
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    EXPECT_EQ(readBytes(aside[0]), original);
    // Opening only moves the bad file away; a new one appears with the save below.
    EXPECT_FALSE(fs::exists(file));

    p->setInt("volume", 7);
    ASSERT_TRUE(p->save());
    // The first store is closed before the path is opened again, so the next run reads what the
    // save left in the file.
    p.reset();
    Log next;
    next.setEcho(false);
    EXPECT_EQ(run(next)->all(), (std::map<std::string, int>{{"volume", 7}}));
    EXPECT_EQ(next.errorCount(), 0u);
    // The new store's save must not touch the file that was set aside either.
    EXPECT_EQ(readBytes(aside[0]), original);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, PrefsCorruptTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsTest, RepeatedCorruptionKeepsEveryMovedAsideFile) {
    const std::string first = "first bad file", second = "second bad file";
    writeBytes(file, first);
    // The returned store is dropped at once; opening it is what moves the file.
    run(log);
    writeBytes(file, second);  // very likely within the same second as the first
    run(log);
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, because the sorted names need not follow the order in which the files
    // were moved.
    std::set<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{first, second}));
    EXPECT_EQ(log.errorCount(), 2u);
}

TEST_F(PrefsTest, SaveFailureKeepsMemoryValues) {
    fs::path sub = dir / "sub";
    file = (sub / "prefs.db").string();
    auto p = run(log);
    p->setInt("a", 1);
    ASSERT_TRUE(p->save());
    p->setInt("b", 2);

    // A plain file where the folder was: nothing can be written there.
    fs::remove_all(sub);
    writeBytes(sub, "in the way");
    EXPECT_FALSE(p->lastSaveFailed());
    EXPECT_FALSE(p->save());
    EXPECT_TRUE(p->lastSaveFailed());
    EXPECT_FALSE(p->saveError().empty());
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.lines().back().text.find("'" + file + "'"), std::string::npos);
    EXPECT_EQ(p->all(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

    fs::remove(sub);
    // The folder and the file are both gone by now. Key "a" was saved earlier and has not changed
    // since, so writing only the changed key "b" would lose it: this save must put back all the
    // values.
    ASSERT_TRUE(p->save());
    EXPECT_FALSE(p->lastSaveFailed());
    EXPECT_EQ(run(log)->all(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST_F(PrefsTest, SaveRecreatesRemovedFolder) {
    file = (dir / "sub" / "prefs.db").string();
    auto p = run(log);
    p->setInt("a", 1);
    // remove_all accepts a missing path, so this holds whether or not opening the store has
    // already made the folder.
    fs::remove_all(dir / "sub");
    ASSERT_TRUE(p->save());
    EXPECT_EQ(run(log)->getInt("a"), 1);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(PrefsTest, SaveNeverOverwritesAFileDamagedWhileRunning) {
    auto p = run(log);
    p->setInt("a", 1);
    ASSERT_TRUE(p->save());
    const std::string junk = randomBytes(4096);
    writeBytes(file, junk);
    p->setInt("b", 2);
    // The save must notice that the file has stopped being a store before it writes. It fails, the
    // junk stays where it is and the new value lives on in memory.
    EXPECT_FALSE(p->save());
    EXPECT_EQ(readBytes(file), junk);
    EXPECT_EQ(p->getInt("b"), 2);
    EXPECT_EQ(log.errorCount(), 1u);
}

// Held at the start, the store is left alone; once the other program lets go, the next save
// reads it again and puts what this session set on top, instead of refusing every save.
TEST_F(PrefsTest, StoreLockedByAnotherProgramIsLeftAloneUntilItIsFree) {
    savedStore(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // As a program that keeps the file to itself while it writes: new values and their sum.
    std::map<std::string, int> theirs = kSaved;
    theirs["a"] = 5;
    theirs["b"] = 6;
    // The transaction is left open on purpose to hold the lock. BEGIN EXCLUSIVE alone does not
    // keep readers out of a database in WAL mode; the exclusive locking mode does.
    const std::string sql =
        "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
        "UPDATE prefs SET value = 5 WHERE key = 'a'; UPDATE prefs SET value = 6 WHERE key = 'b';"
        "UPDATE prefs_sum SET sum = " +
        std::to_string(static_cast<int64_t>(Prefs::checksum(theirs))) + ";";
    ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    auto p = run(log);
    EXPECT_TRUE(p->all().empty());
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.lines().back().text.find("in use by another program"), std::string::npos)
        << log.lines().back().text;
    // A locked store is not a damaged one, so it must not be moved away from the program using it.
    EXPECT_TRUE(asideFiles().empty());
    p->setInt("a", 7);
    p->setInt("z", 1);
    EXPECT_FALSE(p->save());  // defaults must never replace what the other program keeps
    EXPECT_TRUE(p->lastSaveFailed());

    // The other program's work goes through; this session's changes go on top of it.
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // In exclusive locking mode the lock outlasts the COMMIT, so the connection must be closed
    // before the store is free.
    sqlite3_close(other);
    EXPECT_TRUE(p->save());
    EXPECT_FALSE(p->lastSaveFailed());
    // Key by key: a is 7 from this session over the other program's 5, b stays 6, z=1 is new, and
    // currency and level are as first saved.
    std::map<std::string, int> merged = theirs;
    merged["a"] = 7;
    merged["z"] = 1;
    EXPECT_EQ(p->all(), merged);
    Log next;
    next.setEcho(false);
    EXPECT_EQ(run(next)->all(), merged);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(next.errorCount(), 0u);
}

TEST_F(PrefsTest, EmptyFileIsAFreshStore) {
    writeBytes(file, "");
    auto p = run(log);
    EXPECT_TRUE(p->all().empty());
    EXPECT_EQ(log.errorCount(), 0u);
    EXPECT_TRUE(asideFiles().empty());
    p->setInt("a", 3);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(run(log)->getInt("a"), 3);
    EXPECT_EQ(log.errorCount(), 0u);
}

// A kill in the middle of the very first save leaves a partly written file and a hot journal.
TEST_F(PrefsTest, FirstSaveCutShortIsRolledBackToAFreshStore) {
    writeBytes(file, "");
    // A separate process is needed because the kill must end the writer without any cleanup, while
    // the test lives on to look at the files.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // With room for only two pages in the cache, SQLite has to write pages to the file before
        // any commit. The transaction is never committed, so the journal still holds what is
        // needed to undo them.
        sqlite3_exec(db,
                     "PRAGMA cache_size = 2; BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY, "
                     "value INTEGER NOT NULL); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO prefs SELECT 'key-' || i, i "
                     "FROM n;",
                     nullptr, nullptr, nullptr);
        // SIGKILL cannot be caught, so no rollback or close runs and the journal stays behind.
        raise(SIGKILL);
    }
    int status = 0;
    // Once the child is gone its file locks are gone too, so the opening below finds an abandoned
    // journal and not a busy database.
    waitpid(child, &status, 0);
    // These two checks prove that the intended state was reached: a journal left behind and
    // uncommitted pages already in the file.
    ASSERT_TRUE(fs::exists(file + "-journal"));
    ASSERT_GT(fs::file_size(file), 0u);

    auto p = run(log);
    // Rolling back restores the file to its length before the transaction, which was zero, so it
    // counts as a fresh store and not as corruption.
    EXPECT_TRUE(p->all().empty());
    EXPECT_EQ(log.errorCount(), 0u) << log.lines().back().text;
    EXPECT_TRUE(asideFiles().empty());
    p->setInt("a", 1);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(run(log)->all(), (std::map<std::string, int>{{"a", 1}}));
}

// Any single flipped bit either leaves the values exactly as saved or moves the file aside:
// never a store loaded with a key missing or changed.
TEST_F(PrefsTest, FlippedBitsNeverLoadShort) {
    std::map<std::string, int> many = kSaved;
    // Adds 40 keys with values from 0 to 1443, making 44 in all, so that more of the file holds
    // real rows for the flips to hit.
    for (int i = 0; i < 40; ++i) many["gun" + std::to_string(i)] = i * 37;
    {
        auto p = run(log);
        for (auto& [k, v] : many) p->setInt(k, v);
        ASSERT_TRUE(p->save());
    }
    const std::string original = readBytes(file);
    // A fixed seed keeps the 400 flips the same in each run, so a reported byte position can be
    // tried again.
    std::mt19937 rng(77);
    int asideCount = 0;
    for (int round = 0; round < 400; ++round) {
        // Each round starts from the undamaged bytes, so exactly one bit differs and damage does
        // not add up.
        std::string bytes = original;
        const size_t at = rng() % bytes.size();
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8)));
        for (auto& f : asideFiles()) fs::remove(f);
        writeBytes(file, bytes);
        Log l;
        l.setEcho(false);
        auto p = run(l);
        // Some flips may land where they change no value. Then silence is right, but only if all
        // 44 values are still exact; a flip that is reported must give an empty store, not part of
        // one.
        if (l.errorCount() == 0) {
            EXPECT_EQ(p->all(), many) << "bit flip at byte " << at;
        } else {
            EXPECT_TRUE(p->all().empty());
            ++asideCount;
        }
    }
    // Without this, the test would also pass if no flip was ever noticed.
    EXPECT_GT(asideCount, 0);
}

}  // namespace
}  // namespace ct

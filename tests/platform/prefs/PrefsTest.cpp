#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <set>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string randomBytes(size_t n) {
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Builds a database at `p` from raw SQL, the way another tool or an older build might have.
void makeDb(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

const char* kGoodTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = (dir / "prefs.db").string();
        log.setEcho(false);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh "program run" on the same file.
    std::unique_ptr<Prefs> run(Log& l) { return Prefs::open(file, l); }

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
    for (auto& [k, v] : values) EXPECT_EQ(p->getInt(k, 999), v) << k;
    EXPECT_EQ(log.errorCount() + second.errorCount(), 0u);
}

TEST_F(PrefsTest, CreatesParentFoldersAndOverwritesOnResave) {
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
        p->deleteKey("never-set");
        EXPECT_FALSE(p->hasKey("b"));
        ASSERT_TRUE(p->save());
    }
    {
        auto p = run(log);
        EXPECT_EQ(p->all(), (std::map<std::string, int>{{"a", 1}, {"c", 3}}));
        p->deleteAll();
        EXPECT_TRUE(p->all().empty());
        ASSERT_TRUE(p->save());
    }
    EXPECT_TRUE(run(log)->all().empty());
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(PrefsTest, MemoryOnlyStoreWritesNothing) {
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

struct CorruptCase {
    const char* name;
    void (*make)(const fs::path&);
    const char* reason;  // part of the error line
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

const CorruptCase kCorruptCases[] = {
    {"RandomBytes", [](const fs::path& p) { writeBytes(p, randomBytes(4096)); },
     "file is not a database"},
    {"TextFile", [](const fs::path& p) { writeBytes(p, "volume=80\n"); }, "not a database"},
    {"EmptyFile", [](const fs::path& p) { writeBytes(p, ""); }, "no prefs table"},
    {"OtherSchema",
     [](const fs::path& p) {
         makeDb(p, "CREATE TABLE settings(name TEXT); INSERT INTO settings VALUES('x');");
     },
     "no prefs table"},
    {"PrefsTableWrongColumns",
     [](const fs::path& p) { makeDb(p, "CREATE TABLE prefs(name TEXT, v INTEGER);"); },
     "no such column"},
    {"TextValue",
     [](const fs::path& p) {
         makeDb(p,
                std::string(kGoodTable) + "INSERT INTO prefs VALUES('a', 1), ('volume', 'loud');");
     },
     "volume"},
    {"RealValue",
     [](const fs::path& p) {
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES('volume', 0.5);");
     },
     "not an integer"},
    {"BlobKey",
     [](const fs::path& p) {
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES(x'00ff', 1);");
     },
     "not text"},
    {"ValueAboveInt32",
     [](const fs::path& p) {
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES('volume', 2147483648);");
     },
     "out of range"},
    {"ValueBelowInt32",
     [](const fs::path& p) {
         makeDb(p, std::string(kGoodTable) + "INSERT INTO prefs VALUES('volume', -2147483649);");
     },
     "out of range"},
    {"DamagedPage",
     [](const fs::path& p) {
         std::string sql = std::string("PRAGMA page_size=1024;") + kGoodTable;
         sql +=
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
             "INSERT INTO prefs SELECT 'key-' || i, i FROM n;";
         makeDb(p, sql);
         std::string bytes = readBytes(p);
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
         sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &st,
                            nullptr);
         ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
         const long page = sqlite3_column_int(st, 0);
         sqlite3_finalize(st);
         sqlite3_close(db);
         std::string bytes = readBytes(p);
         bytes.replace(static_cast<size_t>((page - 1) * 1024), 1024, randomBytes(1024));
         writeBytes(p, bytes);
     },
     "integrity check failed"},
};

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, MovedAsideIntactAndStartsEmpty) {
    GetParam().make(file);
    if (HasFatalFailure()) return;
    const std::string original = readBytes(file);

    auto p = run(log);
    EXPECT_TRUE(p->all().empty());
    ASSERT_EQ(log.errorCount(), 1u);
    const std::string& line = log.lines().back().text;
    EXPECT_NE(line.find("'" + file + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_NE(line.find("moved aside"), std::string::npos) << line;

    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6})")))
        << aside[0];
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    EXPECT_EQ(readBytes(aside[0]), original);
    EXPECT_FALSE(fs::exists(file));

    p->setInt("volume", 7);
    ASSERT_TRUE(p->save());
    p.reset();
    Log next;
    next.setEcho(false);
    EXPECT_EQ(run(next)->all(), (std::map<std::string, int>{{"volume", 7}}));
    EXPECT_EQ(next.errorCount(), 0u);
    EXPECT_EQ(readBytes(aside[0]), original);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsCorruptTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, RepeatedCorruptionKeepsEveryMovedAsideFile) {
    const std::string first = "first bad file", second = "second bad file";
    writeBytes(file, first);
    run(log);
    writeBytes(file, second);  // very likely within the same second as the first
    run(log);
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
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
    EXPECT_FALSE(p->save());
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.lines().back().text.find("'" + file + "'"), std::string::npos);
    EXPECT_EQ(p->all(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

    fs::remove(sub);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(run(log)->all(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST_F(PrefsTest, SaveRecreatesRemovedFolder) {
    file = (dir / "sub" / "prefs.db").string();
    auto p = run(log);
    p->setInt("a", 1);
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
    EXPECT_FALSE(p->save());
    EXPECT_EQ(readBytes(file), junk);
    EXPECT_EQ(p->getInt("b"), 2);
    EXPECT_EQ(log.errorCount(), 1u);
}

}  // namespace
}  // namespace ct

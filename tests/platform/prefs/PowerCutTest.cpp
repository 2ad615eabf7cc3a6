// A power cut right after save() said true must not undo that save. SQLite reaches the disk
// through a pass-through file layer that keeps, for every file, what a power cut would leave:
// the content of its last sync, and whether its name in the folder is on the disk (a new
// journal's name is once SQLite syncs its folder; a name removed without a folder sync may
// come back). The cut then puts the files in that state and the store is opened again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <string>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

struct OnDisk {
    std::optional<std::string> afterCut;  // nullopt: no file there after a power cut
    bool nameOnDisk = false;              // the name of the file now open is on the disk
    bool nameAtFirstSync = false;         // SQLite syncs the folder at this file's first sync
};
std::map<std::string, OnDisk> g_disk;
sqlite3_vfs* g_real = nullptr;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file seen for the first time that is already there was written before: all on the disk.
OnDisk& track(const std::string& path) {
    auto it = g_disk.find(path);
    if (it != g_disk.end()) return it->second;
    OnDisk& d = g_disk[path];
    if (fs::exists(path)) {
        d.afterCut = readAll(path);
        d.nameOnDisk = true;
    }
    return d;
}

struct CutFile {
    sqlite3_file base;
    std::string path;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
CutFile* cut(sqlite3_file* f) { return reinterpret_cast<CutFile*>(f); }
const sqlite3_io_methods* realIo(sqlite3_file* f) { return cut(f)->real()->pMethods; }

int cutClose(sqlite3_file* f) {
    int rc = realIo(f)->xClose(cut(f)->real());
    cut(f)->path.~basic_string();
    return rc;
}
int cutRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return realIo(f)->xRead(cut(f)->real(), b, n, o);
}
int cutWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return realIo(f)->xWrite(cut(f)->real(), b, n, o);
}
int cutTruncate(sqlite3_file* f, sqlite3_int64 n) {
    return realIo(f)->xTruncate(cut(f)->real(), n);
}
int cutSync(sqlite3_file* f, int flags) {
    const int rc = realIo(f)->xSync(cut(f)->real(), flags);
    if (rc != SQLITE_OK || cut(f)->path.empty()) return rc;
    OnDisk& d = track(cut(f)->path);
    if (d.nameAtFirstSync) {
        d.nameOnDisk = true;
        d.nameAtFirstSync = false;
    }
    if (d.nameOnDisk) d.afterCut = readAll(cut(f)->path);
    return rc;
}
int cutFileSize(sqlite3_file* f, sqlite3_int64* n) {
    return realIo(f)->xFileSize(cut(f)->real(), n);
}
int cutLock(sqlite3_file* f, int l) { return realIo(f)->xLock(cut(f)->real(), l); }
int cutUnlock(sqlite3_file* f, int l) { return realIo(f)->xUnlock(cut(f)->real(), l); }
int cutCheckReserved(sqlite3_file* f, int* out) {
    return realIo(f)->xCheckReservedLock(cut(f)->real(), out);
}
int cutFileControl(sqlite3_file* f, int op, void* arg) {
    return realIo(f)->xFileControl(cut(f)->real(), op, arg);
}
int cutSectorSize(sqlite3_file* f) { return realIo(f)->xSectorSize(cut(f)->real()); }
int cutDevice(sqlite3_file* f) { return realIo(f)->xDeviceCharacteristics(cut(f)->real()); }
int cutShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
    return realIo(f)->xShmMap(cut(f)->real(), pg, sz, extend, p);
}
int cutShmLock(sqlite3_file* f, int o, int n, int flags) {
    return realIo(f)->xShmLock(cut(f)->real(), o, n, flags);
}
void cutShmBarrier(sqlite3_file* f) { realIo(f)->xShmBarrier(cut(f)->real()); }
int cutShmUnmap(sqlite3_file* f, int del) { return realIo(f)->xShmUnmap(cut(f)->real(), del); }
int cutFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return realIo(f)->xFetch(cut(f)->real(), o, n, p);
}
int cutUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return realIo(f)->xUnfetch(cut(f)->real(), o, p);
}

const sqlite3_io_methods kCutIo = {
    3,           cutClose,  cutRead,    cutWrite,         cutTruncate,    cutSync,
    cutFileSize, cutLock,   cutUnlock,  cutCheckReserved, cutFileControl, cutSectorSize,
    cutDevice,   cutShmMap, cutShmLock, cutShmBarrier,    cutShmUnmap,    cutFetch,
    cutUnfetch,
};

int cutOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* c = reinterpret_cast<CutFile*>(f);
    std::string path = name ? name : "";
    const bool existed = !path.empty() && fs::exists(path);
    if (!path.empty()) track(path);
    f->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, c->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    new (&c->path) std::string(path);
    f->pMethods = &kCutIo;
    if (!path.empty() && !existed) {
        OnDisk& d = g_disk[path];
        d.nameOnDisk = false;
        // As the unix layer does: the folder of a new journal or log is synced with it.
        d.nameAtFirstSync =
            (flags & SQLITE_OPEN_CREATE) &&
            (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL));
    }
    return rc;
}
int cutDelete(sqlite3_vfs*, const char* name, int syncDir) {
    OnDisk& d = track(name);
    const int rc = g_real->xDelete(g_real, name, syncDir);
    if (rc == SQLITE_OK) {
        d.nameOnDisk = false;
        d.nameAtFirstSync = false;
        if (syncDir) d.afterCut.reset();  // else the removal may not be on the disk
    }
    return rc;
}
int cutAccess(sqlite3_vfs*, const char* n, int flags, int* out) {
    return g_real->xAccess(g_real, n, flags, out);
}
int cutFullPath(sqlite3_vfs*, const char* n, int size, char* out) {
    return g_real->xFullPathname(g_real, n, size, out);
}
int cutRandom(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int cutSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int cutTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int cutLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int cutTime64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

class PowerCutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ct-power-cut-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = (dir / "prefs.sqlite3").string();
        log.setEcho(false);
    }
    void TearDown() override {
        if (vfs.zName) sqlite3_vfs_unregister(&vfs);
        g_disk.clear();
        fs::remove_all(dir);
    }
    // From here on, every SQLite file goes through the layer above.
    void watchTheDisk() {
        g_real = sqlite3_vfs_find(nullptr);
        ASSERT_NE(g_real, nullptr);
        vfs = sqlite3_vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(CutFile)) + g_real->szOsFile;
        vfs.mxPathname = g_real->mxPathname;
        vfs.zName = "power-cut";
        vfs.xOpen = cutOpen;
        vfs.xDelete = cutDelete;
        vfs.xAccess = cutAccess;
        vfs.xFullPathname = cutFullPath;
        vfs.xRandomness = cutRandom;
        vfs.xSleep = cutSleep;
        vfs.xCurrentTime = cutTime;
        vfs.xGetLastError = cutLastError;
        vfs.xCurrentTimeInt64 = cutTime64;
        ASSERT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
    }
    void powerCut() {
        sqlite3_vfs_unregister(&vfs);
        vfs.zName = nullptr;
        for (auto& [path, d] : g_disk) {
            if (d.afterCut)
                std::ofstream(path, std::ios::binary | std::ios::trunc) << *d.afterCut;
            else
                fs::remove(path);
        }
        fs::remove(file + "-shm");  // memory shared between connections, not kept
    }
    fs::path dir;
    std::string file;
    Log log;
    sqlite3_vfs vfs{};
};

TEST_P(PowerCutTest, ASaveAnsweredTrueOutlivesAPowerCut) {
    const std::string made = GetParam();
    if (made == "by this build") {
        auto p = Prefs::open(file, log);
        p->setInt("a", 1);
        ASSERT_TRUE(p->save());
    } else {
        // As builds before the log wrote it: a rollback journal.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "CREATE TABLE prefs_sum(sum INTEGER NOT NULL); INSERT INTO prefs VALUES('a', 1);"
            "INSERT INTO prefs_sum VALUES(" +
            std::to_string(static_cast<int64_t>(Prefs::checksum({{"a", 1}}))) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    watchTheDisk();
    auto p = Prefs::open(file, log);
    ASSERT_EQ(p->getInt("a"), 1);
    p->setInt("a", 2);
    ASSERT_TRUE(p->save());
    p->setInt("a", 3);
    p->setInt("b", 4);
    ASSERT_TRUE(p->save());
    powerCut();

    Log after;
    after.setEcho(false);
    EXPECT_EQ(Prefs::open(file, after)->all(), (std::map<std::string, int>{{"a", 3}, {"b", 4}}));
    EXPECT_EQ(log.errorCount() + after.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(StoreMade, PowerCutTest,
                         ::testing::Values("by this build", "by an older build"));

}  // namespace
}  // namespace ct

#include "platform/prefs/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace ct {

namespace {

struct DbCloser {
    // close_v2 accepts statements that are still open and finishes once they are finalized, so the
    // order in which the handles go does not matter.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Another process may hold the file briefly (a second game instance saving).
constexpr int kBusyTimeoutMs = 2000;

// The only shapes a store may have; anything else was made by something other than this game
// and saving into it could fail forever.
const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
// SQLite keeps the CREATE text in its schema without IF NOT EXISTS, and readStore() compares that
// text exactly. Both spellings must change together, or a store just saved would be taken for a
// damaged one at the next load.
const char* kPrefsSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
const char* kCreateSum = "CREATE TABLE IF NOT EXISTS prefs_sum(sum INTEGER NOT NULL)";
const char* kSumSql = "CREATE TABLE prefs_sum(sum INTEGER NOT NULL)";

bool pathExists(const fs::path& p) {
    std::error_code ec;
    // Links are not followed, so a dangling link counts as existing; a path that cannot be
    // examined counts as absent.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

StmtPtr prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return StmtPtr(st);
}

std::string columnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    // NULL reads as an empty string, and the byte count keeps zero bytes inside a key. It is asked
    // for after the text, when it refers to the UTF-8 form.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : "";
}

bool busyCode(int rc) {
    // The low byte is the primary code; extended codes add detail above it, so 261 is read as 5,
    // SQLITE_BUSY.
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

struct ReadResult {
    enum class Kind { Sound, Fresh, Busy, Damaged } kind = Kind::Sound;
    std::string reason;
};

// With a handle, the message and code come from it and rc is ignored, which is why callers may
// pass a plain SQLITE_ERROR. Whatever is not a lock counts as Damaged, and load() then moves the
// file aside.
ReadResult failure(sqlite3* db, int rc) {
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    return {busyCode(code) ? ReadResult::Kind::Busy : ReadResult::Kind::Damaged, msg};
}

ReadResult damaged(std::string why) { return {ReadResult::Kind::Damaged, std::move(why)}; }

// Reads every row of the store into `out` after checking the file, its shape and the sum of
// its contents, so a store damaged anywhere is never loaded short.
ReadResult readStore(const std::string& file, std::map<std::string, int>& out) {
    sqlite3* raw = nullptr;
    // Read-write, so SQLite can roll back a journal left by a save that was cut short.
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return failure(raw, rc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    StmtPtr check = prepare(db.get(), "PRAGMA integrity_check");
    if (!check) return failure(db.get(), SQLITE_ERROR);
    std::string verdict;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW)
        verdict += (verdict.empty() ? "" : "; ") + columnText(check.get(), 0);
    if (rc != SQLITE_DONE) return failure(db.get(), rc);
    if (verdict != "ok") return damaged("integrity check failed: " + verdict);
    check.reset();

    StmtPtr schema = prepare(db.get(), "SELECT type, name, sql FROM sqlite_master");
    if (!schema) return failure(db.get(), SQLITE_ERROR);
    bool hasPrefs = false, hasSum = false, other = false;
    std::string odd;
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        const std::string type = columnText(schema.get(), 0), name = columnText(schema.get(), 1),
                          sql = columnText(schema.get(), 2);
        if (type == "table" && name == "prefs") {
            hasPrefs = true;
            if (sql != kPrefsSql) odd = "the prefs table has another shape: " + sql;
        } else if (type == "table" && name == "prefs_sum") {
            hasSum = true;
            if (sql != kSumSql) odd = "the prefs_sum table has another shape: " + sql;
        } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
            other = true;
            if (odd.empty())
                odd = "the store holds a " + type + " '" + name + "' of another program";
        }
    }
    if (rc != SQLITE_DONE) return failure(db.get(), rc);
    schema.reset();
    // A file with no schema at all is what a first save cut short leaves: nothing was kept yet.
    if (!hasPrefs && !hasSum && !other) return {ReadResult::Kind::Fresh, ""};
    if (!hasPrefs) return damaged("no prefs table");
    if (!odd.empty()) return damaged(odd);

    StmtPtr rows = prepare(db.get(), "SELECT key, value, typeof(key), typeof(value) FROM prefs");
    if (!rows) return failure(db.get(), SQLITE_ERROR);
    std::map<std::string, int> values;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (columnText(rows.get(), 2) != "text") return damaged("a key is not text");
        std::string key = columnText(rows.get(), 0);
        if (columnText(rows.get(), 3) != "integer")
            return damaged("value of key '" + key + "' is not an integer");
        sqlite3_int64 v = sqlite3_column_int64(rows.get(), 1);
        if (v < INT_MIN || v > INT_MAX)
            return damaged("value of key '" + key + "' is out of range");
        values[key] = static_cast<int>(v);
    }
    if (rc != SQLITE_DONE) return failure(db.get(), rc);
    rows.reset();

    // Stores written before the sum existed have no prefs_sum table; the next save adds it.
    if (hasSum) {
        StmtPtr sum = prepare(db.get(), "SELECT sum, typeof(sum) FROM prefs_sum");
        if (!sum) return failure(db.get(), SQLITE_ERROR);
        int n = 0;
        sqlite3_int64 stored = 0;
        while ((rc = sqlite3_step(sum.get())) == SQLITE_ROW) {
            ++n;
            if (columnText(sum.get(), 1) != "integer")
                return damaged("the stored sum is not an integer");
            stored = sqlite3_column_int64(sum.get(), 0);
        }
        if (rc != SQLITE_DONE) return failure(db.get(), rc);
        if (n != 1) return damaged("the stored sum has " + std::to_string(n) + " rows");
        if (static_cast<uint64_t>(stored) != Prefs::checksum(values))
            return damaged("the stored keys and values do not match their sum");
    }
    out = std::move(values);
    return {};
}

// create_directories, remembering which folders it made: their entries are not on the disk for
// sure until the folder above each is synced.
void makeFolders(const fs::path& dir, std::vector<std::string>& made, std::error_code& ec) {
    std::vector<std::string> missing;
    for (fs::path d = dir; !d.empty() && !pathExists(d); d = d.parent_path()) {
        missing.push_back(d.string());
        if (d == d.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (!ec) made.insert(made.end(), missing.begin(), missing.end());
}

// fsync of a folder, so a file made in it is still there after a power cut. File systems that
// cannot sync a folder say EINVAL; there is nothing more to do on those.
bool syncFolder(const fs::path& dir, std::string& why) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open folder '" + dir.string() + "' to sync it: " + std::strerror(errno);
        return false;
    }
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0 && err != EINVAL) {
        why = "cannot sync folder '" + dir.string() + "': " + std::strerror(err);
        return false;
    }
    return true;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

// A name beside `file` that nothing uses yet, so an earlier moved-aside file is never replaced.
std::string asideName(const std::string& file) {
    std::string base = file + ".corrupt-" + utcStamp();
    if (!pathExists(base)) return base;
    // A second file within the same second gets -2, the next -3.
    for (int n = 2;; ++n) {
        std::string candidate = base + "-" + std::to_string(n);
        if (!pathExists(candidate)) return candidate;
    }
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(std::string file, Log* log) : file_(std::move(file)), log_(log) {}

Prefs::~Prefs() = default;

// Returns a store whatever load() meets; trouble is logged and the defaults apply. The log is kept
// by pointer for later saves, so it must outlive the store.
std::unique_ptr<Prefs> Prefs::open(const std::string& file, Log& log) {
    std::unique_ptr<Prefs> prefs(new Prefs(file, &log));
    prefs->load();
    return prefs;
}

std::unique_ptr<Prefs> Prefs::refused(const std::string& why, Log& log) {
    std::unique_ptr<Prefs> prefs(new Prefs("", &log));
    prefs->refusal_ = why;
    log.error(why + "; running on defaults, progress will not be saved");
    return prefs;
}

void Prefs::load() {
    fs::path parent = fs::path(file_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        makeFolders(parent, madeFolders_, ec);
        if (ec) {
            log_->error("preferences store '" + file_ + "': cannot create folder '" +
                        parent.string() + "' (" + ec.message() + "), starting with defaults");
            return;
        }
    }
    if (!pathExists(file_)) return;  // first run: the file appears at the first save
    readFile("starting with defaults");
    values_ = stored_;
}

bool Prefs::readFile(const char* then) {
    std::map<std::string, int> rows;
    ReadResult result = readStore(file_, rows);
    stored_.clear();
    if (result.kind == ReadResult::Kind::Sound || result.kind == ReadResult::Kind::Fresh) {
        stored_ = std::move(rows);
        retryLoad_ = false;
        return true;
    }
    if (result.kind == ReadResult::Kind::Busy) {
        // Another program is writing it: its data is not ours to replace or move. It may be
        // done in a moment, so the next save looks again.
        if (!retryLoad_)
            log_->error("preferences store '" + file_ + "' is in use by another program (" +
                        result.reason + "); " + then + ", it is read again before the next save");
        retryLoad_ = true;
        return false;
    }
    retryLoad_ = false;
    std::string aside = asideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        saveBlocked_ = true;
        blockReason_ = "an unreadable file is in the way and could not be moved aside";
        log_->error("preferences store '" + file_ + "' cannot be read (" + result.reason +
                    ") and cannot be moved aside to '" + aside + "' (" + ec.message() + "); " +
                    then + ", changes will not be saved");
        return false;
    }
    // Its journals belong to it; left behind they would be played into the next store.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::error_code jec;
        if (pathExists(file_ + side)) fs::rename(file_ + side, aside + side, jec);
    }
    log_->error("preferences store '" + file_ + "' cannot be read (" + result.reason +
                "); moved aside to '" + aside + "', " + then);
    return true;
}

uint64_t Prefs::checksum(const std::map<std::string, int>& values) {
    // The map iterates in key order, so the sum does not depend on the order of rows. These
    // constants, the field order and the widths belong to the stored format: change one and
    // existing stores no longer match their sum and are moved aside.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    for (const auto& [key, value] : values) {
        const uint32_t len = static_cast<uint32_t>(key.size());
        const int32_t v = value;
        // The length marks where a key ends, so its bytes cannot be confused with the value that
        // follows.
        mix(&len, sizeof len);
        mix(key.data(), key.size());
        mix(&v, sizeof v);
    }
    return h;
}

namespace {

std::map<std::string, Prefs::Range>& ranges() {
    static std::map<std::string, Prefs::Range> byKey;
    return byKey;
}

int clampTo(const std::string& key, int value) {
    auto r = ranges().find(key);
    if (r == ranges().end()) return value;
    const auto [lo, hi] = r->second();
    return value < lo ? lo : value > hi ? hi : value;
}

}  // namespace

void Prefs::setRange(const std::string& key, Range range) { ranges()[key] = std::move(range); }

int Prefs::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : clampTo(key, it->second);
}

void Prefs::setInt(const std::string& key, int value) { values_[key] = clampTo(key, value); }

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::deleteKey(const std::string& key) { values_.erase(key); }

void Prefs::deleteAll() { values_.clear(); }

bool Prefs::save() {
    if (!refusal_.empty()) {
        // Said once when the session began; a line per save would drown the log.
        lastSaveFailed_ = true;
        saveError_ = refusal_;
        return false;
    }
    if (file_.empty()) return true;
    auto fail = [this](const std::string& why) {
        lastSaveFailed_ = true;
        saveError_ = why;
        log_->error("preferences store '" + file_ + "' cannot be saved (" + why +
                    "); settings kept in memory");
        return false;
    };
    if (saveBlocked_) return fail(blockReason_);

    // The folder may have been removed while the game ran; bring it back rather than lose
    // the settings.
    fs::path parent = fs::path(file_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        makeFolders(parent, madeFolders_, ec);
        if (ec) return fail("cannot create folder '" + parent.string() + "': " + ec.message());
    }

    if (retryLoad_ && pathExists(file_)) {
        // This session began on defaults while another program held the store; what it set
        // since goes on top of what the file holds.
        if (!readFile("settings kept in memory"))
            return fail(saveBlocked_ ? blockReason_ : "another program still holds the store");
        std::map<std::string, int> merged = stored_;
        for (const auto& [key, value] : values_) merged[key] = value;
        values_ = std::move(merged);
    }
    retryLoad_ = false;

    std::string why;
    const bool newFile = !pathExists(file_);
    // A store removed while the game ran holds nothing of ours any more: write it all again.
    if (newFile) stored_.clear();
    if (!write(why)) return fail(why);
    // SQLite syncs the folder for the journals it makes, not for the store file itself.
    if (newFile && !syncFolder(parent.empty() ? fs::path(".") : parent, why)) return fail(why);
    for (const std::string& made : madeFolders_) {
        const fs::path above = fs::path(made).parent_path();
        if (!syncFolder(above.empty() ? fs::path(".") : above, why)) return fail(why);
    }
    madeFolders_.clear();
    stored_ = values_;
    lastSaveFailed_ = false;
    saveError_.clear();
    return true;
}

bool Prefs::write(std::string& why) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    auto exec = [&](const char* sql) {
        return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    auto error = [&]() {
        why = sqlite3_errmsg(db.get());
        return false;
    };
    // A commit must outlive a power cut, not just a kill. EXTRA also syncs the folder after a
    // rollback journal is removed (the switch to WAL below is one such commit, and so is every
    // save where WAL cannot be had); in WAL mode each commit syncs the log before returning.
    if (!exec("PRAGMA synchronous = EXTRA")) return error();
    {
        StmtPtr mode = prepare(db.get(), "PRAGMA journal_mode = WAL");
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return error();
    }
    if (!exec("BEGIN IMMEDIATE")) return error();
    auto rollback = [&]() {
        why = sqlite3_errmsg(db.get());
        exec("ROLLBACK");
        return false;
    };
    if (!exec(kCreateTable) || !exec(kCreateSum)) return rollback();

    // Only what this process changed: rows it never touched (another copy's, a newer build's)
    // are left as they are.
    {
        StmtPtr upsert =
            prepare(db.get(), "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
        StmtPtr remove = prepare(db.get(), "DELETE FROM prefs WHERE key = ?1");
        if (!upsert || !remove) return rollback();
        auto bindKey = [](sqlite3_stmt* st, const std::string& key) {
            return sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        };
        for (const auto& [key, value] : stored_) {
            if (values_.count(key)) continue;
            sqlite3_reset(remove.get());
            if (!bindKey(remove.get(), key) || sqlite3_step(remove.get()) != SQLITE_DONE)
                return rollback();
        }
        for (const auto& [key, value] : values_) {
            auto was = stored_.find(key);
            if (was != stored_.end() && was->second == value) continue;
            sqlite3_reset(upsert.get());
            if (!bindKey(upsert.get(), key) ||
                sqlite3_bind_int(upsert.get(), 2, value) != SQLITE_OK ||
                sqlite3_step(upsert.get()) != SQLITE_DONE)
                return rollback();
        }
    }
    // The sum covers the whole table as it now stands, rows of others included.
    std::map<std::string, int> table;
    {
        StmtPtr rows = prepare(db.get(), "SELECT key, value FROM prefs");
        if (!rows) return rollback();
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW)
            table[columnText(rows.get(), 0)] = sqlite3_column_int(rows.get(), 1);
        if (rc != SQLITE_DONE) return rollback();
    }
    {
        StmtPtr sum = prepare(db.get(), "INSERT INTO prefs_sum(sum) VALUES(?1)");
        if (!exec("DELETE FROM prefs_sum") || !sum ||
            sqlite3_bind_int64(sum.get(), 1, static_cast<sqlite3_int64>(checksum(table))) !=
                SQLITE_OK ||
            sqlite3_step(sum.get()) != SQLITE_DONE)
            return rollback();
    }
    if (!exec("COMMIT")) return rollback();
    return true;
}

}  // namespace ct

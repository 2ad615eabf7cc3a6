#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace ct {

namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Another process may hold the file briefly (a second game instance saving).
constexpr int kBusyTimeoutMs = 2000;

const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

bool pathExists(const fs::path& p) {
    std::error_code ec;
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
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : "";
}

// Reads every row of the store into `out`. Returns "" when the file is a sound store,
// otherwise why it cannot be used.
std::string readStore(const std::string& file, std::map<std::string, int>& out) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    StmtPtr check = prepare(db.get(), "PRAGMA quick_check");
    if (!check) return sqlite3_errmsg(db.get());
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return sqlite3_errmsg(db.get());
    std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") return "integrity check failed: " + verdict;
    check.reset();

    StmtPtr table =
        prepare(db.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    if (!table) return sqlite3_errmsg(db.get());
    rc = sqlite3_step(table.get());
    if (rc == SQLITE_DONE) return "no prefs table";
    if (rc != SQLITE_ROW) return sqlite3_errmsg(db.get());
    table.reset();

    StmtPtr rows = prepare(db.get(), "SELECT key, value, typeof(key), typeof(value) FROM prefs");
    if (!rows) return sqlite3_errmsg(db.get());
    std::map<std::string, int> values;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (columnText(rows.get(), 2) != "text") return "a key is not text";
        std::string key = columnText(rows.get(), 0);
        if (columnText(rows.get(), 3) != "integer")
            return "value of key '" + key + "' is not an integer";
        sqlite3_int64 v = sqlite3_column_int64(rows.get(), 1);
        if (v < INT_MIN || v > INT_MAX) return "value of key '" + key + "' is out of range";
        values[key] = static_cast<int>(v);
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db.get());
    out = std::move(values);
    return "";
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
    for (int n = 2;; ++n) {
        std::string candidate = base + "-" + std::to_string(n);
        if (!pathExists(candidate)) return candidate;
    }
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(std::string file, Log* log) : file_(std::move(file)), log_(log) {}

Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::open(const std::string& file, Log& log) {
    std::unique_ptr<Prefs> prefs(new Prefs(file, &log));
    prefs->load();
    return prefs;
}

void Prefs::load() {
    fs::path parent = fs::path(file_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            log_->error("preferences store '" + file_ + "': cannot create folder '" +
                        parent.string() + "' (" + ec.message() + "), starting with defaults");
            return;
        }
    }
    if (!pathExists(file_)) return;  // first run: the file appears at the first save

    std::string reason = readStore(file_, values_);
    if (reason.empty()) return;

    values_.clear();
    std::string aside = asideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        saveBlocked_ = true;
        log_->error("preferences store '" + file_ + "' cannot be read (" + reason +
                    ") and cannot be moved aside to '" + aside + "' (" + ec.message() +
                    "); starting with defaults, changes will not be saved");
        return;
    }
    log_->error("preferences store '" + file_ + "' cannot be read (" + reason +
                "); moved aside to '" + aside + "', starting with defaults");
}

int Prefs::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    values_[key] = value;
}

bool Prefs::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Prefs::deleteKey(const std::string& key) {
    values_.erase(key);
}

void Prefs::deleteAll() {
    values_.clear();
}

bool Prefs::save() {
    if (file_.empty()) return true;
    auto fail = [this](const std::string& why) {
        log_->error("preferences store '" + file_ + "' cannot be saved (" + why +
                    "); settings kept in memory");
        return false;
    };
    if (saveBlocked_) return fail("an unreadable file is in the way and could not be moved aside");

    // The folder may have been removed while the game ran; bring it back rather than lose
    // the settings.
    fs::path parent = fs::path(file_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return fail("cannot create folder '" + parent.string() + "': " + ec.message());
    }

    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    auto exec = [&](const char* sql) {
        return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!exec("PRAGMA synchronous = FULL") || !exec("BEGIN IMMEDIATE"))
        return fail(sqlite3_errmsg(db.get()));

    auto rollbackFail = [&]() {
        std::string why = sqlite3_errmsg(db.get());
        exec("ROLLBACK");
        return fail(why);
    };
    if (!exec(kCreateTable) || !exec("DELETE FROM prefs")) return rollbackFail();
    {
        StmtPtr insert = prepare(db.get(), "INSERT INTO prefs(key, value) VALUES(?1, ?2)");
        if (!insert) return rollbackFail();
        for (const auto& [key, value] : values_) {
            sqlite3_reset(insert.get());
            if (sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK ||
                sqlite3_bind_int(insert.get(), 2, value) != SQLITE_OK ||
                sqlite3_step(insert.get()) != SQLITE_DONE)
                return rollbackFail();
        }
    }
    if (!exec("COMMIT")) return rollbackFail();
    return true;
}

}  // namespace ct

#include "engine/storage/SqliteSettings.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"

namespace engine {
namespace {

// No declared type on `value`: SQLite then keeps each value's own storage class (INTEGER, REAL,
// TEXT), which is how a key remembers the type it was written with.
constexpr int kOpenAttempts = 3;
constexpr std::chrono::milliseconds kRetryPause{50};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::string Quoted(const std::filesystem::path& path) {
    std::string text = path.string();
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

// One pragma or statement whose single text result we want (journal_mode, quick_check).
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

std::filesystem::path FreeSetAsideName(const std::filesystem::path& path) {
    std::filesystem::path candidate = path.string() + ".corrupt";
    std::error_code ec;
    for (int n = 2;
         std::filesystem::exists(candidate, ec) || std::filesystem::is_symlink(candidate, ec);
         ++n) {
        candidate = path.string() + ".corrupt." + std::to_string(n);
    }
    return candidate;
}

}  // namespace

struct SqliteSettings::Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    ~Statements() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_finalize(eraseAll);
    }
};

std::filesystem::path SqliteSettings::DefaultPath() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::current_path();
    }
    return base / "brickfall" / "settings.db";
}

SqliteSettings::SqliteSettings(std::filesystem::path path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {
    OpenOrRecover();
}

SqliteSettings::~SqliteSettings() {
    Close();
}

void SqliteSettings::Close() {
    statements_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteSettings::OpenResult SqliteSettings::Open(const std::string& target, std::string& reason) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(target.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the program may hold the file for a moment; wait rather than fail.
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));

    // Only what says the file itself is bad counts as damage; everything else (locks, I/O, a
    // full disk, permissions) may pass, and the file must then be left alone.
    auto fail = [&] {
        const int code = sqlite3_errcode(db_) & 0xff;  // the primary code of an extended one
        reason = sqlite3_errmsg(db_);
        Close();
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::Damaged
                                                               : OpenResult::Unavailable;
    };
    std::string answer;
    // SQLite reads the file lazily: this is the first statement that touches it, so garbage in
    // the header shows up here ("file is not a database").
    if (!QueryText(db_, "PRAGMA journal_mode=WAL", answer)) return fail();
    if (target != ":memory:" && answer != "wal") {
        Log::Warning("Settings: " + Quoted(target) + " cannot use a write-ahead journal (" +
                     answer + "); continuing without one");
    }
    // NORMAL in WAL mode: a commit survives a killed process; Flush() syncs for power loss.
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail();
    }
    if (!QueryText(db_, "PRAGMA quick_check", answer)) return fail();
    if (answer != "ok") {
        reason = "damaged database (" + answer + ")";
        Close();
        return OpenResult::Damaged;
    }
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();

    statements_ = std::make_unique<Statements>();
    auto prepare = [&](const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
               SQLITE_OK;
    };
    if (!prepare("SELECT value FROM settings WHERE key = ?1", statements_->select) ||
        !prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 statements_->upsert) ||
        !prepare("DELETE FROM settings WHERE key = ?1", statements_->erase) ||
        !prepare("DELETE FROM settings", statements_->eraseAll)) {
        // An existing table of another shape (a foreign database under our name) fails here
        // with a plain error: it will never become our store, so it counts as damage.
        const bool foreign = (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR;
        const OpenResult result = fail();
        return foreign ? OpenResult::Damaged : result;
    }
    return OpenResult::Ok;
}

void SqliteSettings::OpenOrRecover() {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

    std::string reason;
    OpenResult result = Open(path_.string(), reason);
    // A lock the busy timeout did not outwait, a passing I/O error: a few more tries, each with
    // its own busy wait, before giving up on the file for this run.
    for (int attempt = 1; result == OpenResult::Unavailable && attempt < kOpenAttempts; ++attempt) {
        std::this_thread::sleep_for(kRetryPause);
        result = Open(path_.string(), reason);
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }
    if (result == OpenResult::Unavailable) {
        Log::Error("Settings: cannot use " + Quoted(path_) + " now: " + reason +
                   "; the file is left as it is, and settings are kept in memory for this run "
                   "and will not be saved");
        OpenInMemory();
        return;
    }

    // Keep the bad file (and its journal files, which belong to it) for whoever wants to look.
    std::string outcome;
    if (std::filesystem::exists(path_, ec) || std::filesystem::is_symlink(path_, ec)) {
        const std::filesystem::path aside = FreeSetAsideName(path_);
        std::filesystem::rename(path_, aside, ec);
        if (ec) {
            outcome = "could not move it aside (" + ec.message() + ")";
        } else {
            setAside_ = aside;
            outcome = "kept it as " + Quoted(aside);
            for (const char* suffix : {"-wal", "-shm"}) {
                const std::filesystem::path companion = path_.string() + suffix;
                if (std::filesystem::exists(companion, ec)) {
                    std::filesystem::rename(companion, aside.string() + suffix, ec);
                }
            }
        }
    } else {
        outcome = "no file there could be created";
    }

    std::string retryReason;
    if (setAside_ && Open(path_.string(), retryReason) == OpenResult::Ok) {
        persistent_ = true;
        Log::Error("Settings: cannot use " + Quoted(path_) + ": " + reason + "; " + outcome +
                   " and started a fresh store");
        return;
    }
    Log::Error("Settings: cannot use " + Quoted(path_) + ": " + reason + "; " + outcome +
               "; settings are kept in memory for this run and will not be saved");
    OpenInMemory();
}

void SqliteSettings::OpenInMemory() {
    std::string memoryReason;
    if (Open(":memory:", memoryReason) != OpenResult::Ok) {
        Log::Error("Settings: cannot open an in-memory store either: " + memoryReason);
    }
}

void SqliteSettings::ReportFailure(std::string_view action, std::string_view key) const {
    Log::Error("Settings: could not " + std::string(action) + " \"" + std::string(key) + "\" in " +
               Quoted(path_) + ": " + (db_ ? sqlite3_errmsg(db_) : "no store"));
}

bool SqliteSettings::Lookup(std::string_view key) const {
    if (!statements_) return false;
    sqlite3_stmt* select = statements_->select;
    sqlite3_reset(select);
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) ReportFailure("read", key);
    sqlite3_reset(select);
    return false;
}

int SqliteSettings::GetInt(std::string_view key, int defaultValue) const {
    if (!Lookup(key)) return defaultValue;
    sqlite3_stmt* select = statements_->select;
    int result = defaultValue;
    if (sqlite3_column_type(select, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(select, 0);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(value);
        }
    }
    sqlite3_reset(select);
    return result;
}

float SqliteSettings::GetFloat(std::string_view key, float defaultValue) const {
    if (!Lookup(key)) return defaultValue;
    sqlite3_stmt* select = statements_->select;
    float result = defaultValue;
    if (sqlite3_column_type(select, 0) == SQLITE_FLOAT) {
        result = static_cast<float>(sqlite3_column_double(select, 0));
    }
    sqlite3_reset(select);
    return result;
}

std::string SqliteSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!Lookup(key)) return std::string(defaultValue);
    sqlite3_stmt* select = statements_->select;
    std::string result(defaultValue);
    if (sqlite3_column_type(select, 0) == SQLITE_TEXT) {
        const auto* text = sqlite3_column_text(select, 0);
        const int size = sqlite3_column_bytes(select, 0);
        result.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    }
    sqlite3_reset(select);
    return result;
}

bool SqliteSettings::HasKey(std::string_view key) const {
    const bool found = Lookup(key);
    if (found) sqlite3_reset(statements_->select);
    return found;
}

// A single statement in autocommit mode is one transaction: SQLite commits it whole or not at
// all, which is what keeps a value from being torn by a crash.
bool SqliteSettings::Write(std::string_view key, sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    ReportFailure(what, key);
    return false;
}

void SqliteSettings::SetInt(std::string_view key, int value) {
    if (!statements_) return;
    sqlite3_stmt* upsert = statements_->upsert;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert, 2, value);
    Write(key, upsert, "store");
}

void SqliteSettings::SetFloat(std::string_view key, float value) {
    if (!statements_) return;
    sqlite3_stmt* upsert = statements_->upsert;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(upsert, 2, static_cast<double>(value));
    Write(key, upsert, "store");
}

void SqliteSettings::SetString(std::string_view key, std::string_view value) {
    if (!statements_) return;
    sqlite3_stmt* upsert = statements_->upsert;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    Write(key, upsert, "store");
}

void SqliteSettings::DeleteKey(std::string_view key) {
    if (!statements_) return;
    sqlite3_stmt* erase = statements_->erase;
    sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Write(key, erase, "delete");
}

void SqliteSettings::DeleteAll() {
    if (!statements_) return;
    Write("*", statements_->eraseAll, "delete");
}

void SqliteSettings::Flush() {
    if (!db_ || !persistent_) return;
    int logFrames = 0;
    int checkpointed = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
    if (rc != SQLITE_OK) {
        Log::Error("Settings: could not flush " + Quoted(path_) + ": " + sqlite3_errmsg(db_));
    }
}

}  // namespace engine

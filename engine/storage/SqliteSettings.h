#pragma once
// Settings kept in a SQLite file, the store of the program. Every Set is one transaction of one
// prepared statement with bound parameters, and the file runs in WAL mode, so a crash or a killed
// process leaves each key with its old or its new value, never a half-written one.
//
// Opening never fails. A file that is damaged (not a database, failing its integrity check, or a
// database of another shape) is reported with Log::Error (path and reason), moved aside to
// "<name>.corrupt" (or ".corrupt.2", ... - nothing is deleted) and a fresh store is started in
// its place. A file that is only unavailable for now (locked by another program, an I/O error, a
// full disk) is waited for (the busy timeout) and tried again; if it stays unavailable it is left
// where it is, untouched, and the store lives in memory for this run, said in one error. Main
// thread only.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettings final : public Settings {
public:
    /// brickfall/settings.db in the user's data folder: $XDG_DATA_HOME when set, else
    /// ~/.local/share. Platforms without those (phones) pass their own path to the constructor.
    static std::filesystem::path DefaultPath();

    /// How long an open waits for another program's lock, per attempt.
    static constexpr std::chrono::milliseconds kBusyTimeout{2000};

    explicit SqliteSettings(std::filesystem::path path = DefaultPath(),
                            std::chrono::milliseconds busyTimeout = kBusyTimeout);
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    /// Checkpoints the journal into the main file and syncs both to disk.
    void Flush() override;

    const std::filesystem::path& Path() const { return path_; }
    /// False when the file could not be used and the store lives in memory for this run.
    bool IsPersistent() const { return persistent_; }
    /// Where an unusable file found at start-up was moved, if one was.
    const std::optional<std::filesystem::path>& SetAsidePath() const { return setAside_; }

private:
    struct Statements;
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult Open(const std::string& target, std::string& reason);
    void Close();
    void OpenOrRecover();
    void OpenInMemory();
    bool Write(std::string_view key, sqlite3_stmt* statement, std::string_view what);
    /// Steps the look-up for `key`; true when a row is ready on statements_->select.
    bool Lookup(std::string_view key) const;
    void ReportFailure(std::string_view action, std::string_view key) const;

    std::filesystem::path path_;
    std::chrono::milliseconds busyTimeout_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    bool persistent_ = false;
    std::optional<std::filesystem::path> setAside_;
};

}  // namespace engine

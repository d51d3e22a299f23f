#pragma once
// The store's SQLite file (internal to the settings module): opening with the recovery rules
// below, reading everything, and committing one batch per transaction. Only the writer thread
// uses it after open.
//
// What open does with a file that is not fine:
// - not a database, failing its integrity check, or a "settings" table without key and value
//   columns: moved aside, and a fresh file takes its place;
// - a "settings" table of another shape (no primary key, a column that refuses our rows, a
//   type that would convert values): its values are copied into a table of the right shape;
// - a file that cannot be written now (full disk, read-only folder, a lock, I/O errors): kept
//   as it is and read without writing; saving is tried again as the game goes on;
// - a file that cannot even be read: kept as it is, and nothing is written to it this session.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/setting_value.h"
#include "platform/settings/settings_batch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsDatabase {
  public:
    using Rows = std::vector<std::pair<std::string, SettingValue>>;
    struct Contents {
        Rows rows;
        // Keys whose stored value is neither an int nor a text (another program wrote it).
        std::vector<std::string> unreadable;
    };

    // Opens file and reads it into contents. Null, after logging why, when the file cannot be
    // used at all: then the store lives in memory for this session.
    static std::unique_ptr<SettingsDatabase> open(const std::filesystem::path& file,
                                                  Contents& contents);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // False while the file is only read: it could not be opened for writing.
    bool writable() const { return db_ != nullptr; }
    // One transaction. When the file is not writable yet it is opened for writing first (at
    // most once a second, unless retryNow). On failure nothing is written and *error says why.
    bool write(const SettingsBatch& batch, std::string* error, bool retryNow);

  private:
    explicit SettingsDatabase(std::filesystem::path file) : file_(std::move(file)) {}
    bool attach(sqlite3* db, std::string* error);
    bool reconnect(std::string* error, bool retryNow);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::chrono::steady_clock::time_point lastTry_{};
    std::string lastWhy_;
};

// Moves a bad file (and its WAL) to "<file>.corrupt-<YYYYmmdd-HHMMSS>", or with "-2", "-3", ...
// appended when that name is taken. Returns the new path; throws filesystem_error on failure.
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace engine

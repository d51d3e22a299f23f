#pragma once
// The store's SQLite file (internal to the settings module): opening with the corrupt-file
// recovery, reading everything, and committing one batch per transaction. Only the writer
// thread uses it after open.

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

    // Opens file and reads every row into rows. A file that cannot be read as our database is
    // moved aside and a fresh one is made in its place. Null, after logging why, when no file
    // can be used.
    static std::unique_ptr<SettingsDatabase> open(const std::filesystem::path& file, Rows& rows);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // One transaction. On failure it is rolled back and *error says why.
    bool write(const SettingsBatch& batch, std::string* error);

  private:
    explicit SettingsDatabase(sqlite3* db) : db_(db) {}
    bool prepare(std::string* error);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
};

// Moves a bad file (and its WAL) to "<file>.corrupt-<YYYYmmdd-HHMMSS>", or with "-2", "-3", ...
// appended when that name is taken. Returns the new path; throws filesystem_error on failure.
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace engine

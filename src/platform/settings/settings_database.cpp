#include "platform/settings/settings_database.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <optional>

#include "platform/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;

// Why a file could not be opened as our store.
struct OpenFailure {
    int code;
    std::string why;
};

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return s_; }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_;
};

OpenFailure failure(sqlite3* db, int rc) {
    return {rc, sqlite3_errmsg(db)};
}

// The first line of a check's answer that says something, for a one-line message.
std::string firstProblem(std::string text) {
    if (text.starts_with("*** in database")) text.erase(0, text.find('\n') + 1);
    text = text.substr(0, text.find('\n'));
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

// Runs a pragma whose first answer must be expected.
std::optional<OpenFailure> pragma(sqlite3* db, const char* sql, std::string_view expected) {
    Statement st(db, sql);
    if (!st.ok()) return failure(db, st.rc());
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    std::string got = text ? text : "";
    if (got != expected)
        return OpenFailure{SQLITE_CORRUPT, std::string(sql) + ": " + firstProblem(std::move(got))};
    return std::nullopt;
}

bool hasTable(sqlite3* db) {
    Statement st(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
    return st.ok() && sqlite3_step(st.get()) == SQLITE_ROW;
}

// Nothing to read in a fresh file.
std::optional<OpenFailure> readRows(sqlite3* db, SettingsDatabase::Rows& rows) {
    if (!hasTable(db)) return std::nullopt;
    Statement st(db, "SELECT key, value FROM settings");
    if (!st.ok()) return failure(db, st.rc());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        std::string key = k ? k : "";
        switch (sqlite3_column_type(st.get(), 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st.get(), 1);
                if (v >= INT_MIN && v <= INT_MAX) {
                    rows.emplace_back(std::move(key), int(v));
                    continue;
                }
                break;
            }
            case SQLITE_TEXT: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
                int n = sqlite3_column_bytes(st.get(), 1);
                rows.emplace_back(std::move(key), std::string(t, size_t(n)));
                continue;
            }
        }
        // Only another program puts such values here; the key reads as missing.
        log::warn("settings: ignoring stored key \"", key,
                  "\": its value is neither an int nor a text");
    }
    if (rc != SQLITE_DONE) return failure(db, rc);
    return std::nullopt;
}

// Opens file as our store and reads it; the connection is closed again on failure.
std::optional<OpenFailure> tryOpen(const fs::path& file, sqlite3** out,
                                   SettingsDatabase::Rows& rows) {
    rows.clear();
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    std::optional<OpenFailure> bad;
    if (rc != SQLITE_OK) {
        bad = OpenFailure{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Everything that only reads comes first, so that a file found bad is set aside as it
        // was. A damaged page shows up here instead of in the middle of a game.
        bad = pragma(db, "PRAGMA quick_check", "ok");
        if (!bad) bad = readRows(db, rows);
        if (!bad) bad = pragma(db, "PRAGMA journal_mode=WAL", "wal");
        if (!bad) {
            // NORMAL: a commit survives the process being killed; only power loss can undo the
            // last ones, and it leaves the file consistent.
            rc = sqlite3_exec(db,
                              "PRAGMA synchronous=NORMAL;"
                              "CREATE TABLE IF NOT EXISTS settings("
                              "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) bad = failure(db, rc);
        }
    }
    if (bad) {
        sqlite3_close(db);
        rows.clear();
        return bad;
    }
    *out = db;
    return std::nullopt;
}

// Errors that say nothing about the file itself: it is not moved aside for them.
bool fileMayBeGood(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_READONLY:
            return true;
    }
    return false;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

fs::path withSuffix(fs::path p, std::string_view suffix) {
    p += std::string(suffix);
    return p;
}

}  // namespace

fs::path moveAside(const fs::path& file) {
    fs::path base = withSuffix(file, ".corrupt-" + timestamp());
    fs::path aside = base;
    for (int n = 2; fs::exists(aside) || fs::exists(withSuffix(aside, "-wal")); ++n)
        aside = withSuffix(base, "-" + std::to_string(n));
    fs::rename(file, aside);
    // The old log goes with its file: replayed into the fresh one it would bring the damage back.
    for (std::string_view part : {"-wal", "-journal"}) {
        fs::path from = withSuffix(file, part);
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, withSuffix(aside, part), ec);
        if (ec) fs::remove(from);
    }
    std::error_code ec;
    fs::remove(withSuffix(file, "-shm"), ec);
    return aside;
}

std::unique_ptr<SettingsDatabase> SettingsDatabase::open(const fs::path& file, Rows& rows) {
    constexpr const char* kNotSaved = "; settings will not be saved this session";
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        log::error("settings: cannot create the folder ", file.parent_path(), " (", ec.message(),
                   ")", kNotSaved);
        return nullptr;
    }
    sqlite3* db = nullptr;
    auto bad = tryOpen(file, &db, rows);
    if (bad && fileMayBeGood(bad->code)) {
        log::error("settings: cannot open ", file, " (", bad->why, ")", kNotSaved);
        return nullptr;
    }
    if (bad) {
        fs::path aside;
        try {
            aside = moveAside(file);
        } catch (const fs::filesystem_error& e) {
            log::error("settings: cannot read ", file, " (", bad->why,
                       ") and cannot move it aside (", e.code().message(), ")", kNotSaved);
            return nullptr;
        }
        log::error("settings: cannot read ", file, " (", bad->why, "); moved it to ", aside,
                   " and starting with default settings");
        bad = tryOpen(file, &db, rows);
        if (bad) {
            log::error("settings: cannot create ", file, " (", bad->why, ")", kNotSaved);
            return nullptr;
        }
    }
    std::unique_ptr<SettingsDatabase> result(new SettingsDatabase(db));
    std::string why;
    if (!result->prepare(&why)) {
        log::error("settings: cannot use ", file, " (", why, ")", kNotSaved);
        return nullptr;
    }
    return result;
}

SettingsDatabase::~SettingsDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    // The last connection to close checkpoints and removes the WAL.
    sqlite3_close(db_);
}

bool SettingsDatabase::prepare(std::string* error) {
    const char* upsert =
        "INSERT INTO settings(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &remove_, nullptr) !=
            SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool SettingsDatabase::write(const SettingsBatch& batch, std::string* error) {
    auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
    auto run = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    };
    bool ok = exec("BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && batch.clearAll) ok = exec("DELETE FROM settings") == SQLITE_OK;
    for (auto it = batch.changes.begin(); ok && it != batch.changes.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* st = value ? upsert_ : remove_;
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) {
            if (auto* i = std::get_if<int>(&*value))
                sqlite3_bind_int(st, 2, *i);
            else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 2, s.data(), int(s.size()), SQLITE_STATIC);
            }
        }
        ok = run(st);
    }
    if (ok) ok = exec("COMMIT") == SQLITE_OK;
    if (!ok) {
        *error = sqlite3_errmsg(db_);
        exec("ROLLBACK");
    }
    return ok;
}

}  // namespace engine

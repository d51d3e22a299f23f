#include "platform/settings/settings_database.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
// A file that could not be written is tried again at most this often, on the writer thread.
constexpr auto kRetryEvery = std::chrono::seconds(1);
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Why a file could not be opened as our store. Only damage lets the file be moved aside: every
// other failure says something about the machine (space, permissions, a lock), not the file.
struct OpenFailure {
    int code;
    std::string why;
    bool damaged = false;
};

enum class Mode {
    Write,
    Read,
    // Read without locks or the WAL's shared memory, as a read-only folder needs.
    Immutable,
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
    std::string text(int column) const {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        return t ? std::string(t, size_t(sqlite3_column_bytes(s_, column))) : std::string();
    }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_;
};

bool isDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

// The machine, not the file: a full disk, permissions, a lock, memory.
bool isEnvironment(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
            return true;
    }
    return false;
}

OpenFailure failure(sqlite3* db, int rc) {
    return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), isDamage(rc)};
}

// The first line of a check's answer that says something, for a one-line message.
std::string firstProblem(std::string text) {
    if (text.starts_with("*** in database")) text.erase(0, text.find('\n') + 1);
    text = text.substr(0, text.find('\n'));
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

// Runs a pragma and reads its first answer.
std::optional<OpenFailure> pragma(sqlite3* db, const char* sql, std::string* answer) {
    Statement st(db, sql);
    if (!st.ok()) return failure(db, st.rc());
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    *answer = st.text(0);
    return std::nullopt;
}

std::optional<OpenFailure> integrity(sqlite3* db) {
    std::string got;
    if (auto bad = pragma(db, "PRAGMA quick_check", &got)) return bad;
    if (got != "ok")
        return OpenFailure{SQLITE_CORRUPT, "PRAGMA quick_check: " + firstProblem(got), true};
    return std::nullopt;
}

std::optional<OpenFailure> hasTable(sqlite3* db, bool* has) {
    Statement st(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
    if (!st.ok()) return failure(db, st.rc());
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(db, rc);
    *has = rc == SQLITE_ROW;
    return std::nullopt;
}

// Nothing to read in a fresh file.
std::optional<OpenFailure> readRows(sqlite3* db, SettingsDatabase::Contents& out) {
    bool has = false;
    if (auto bad = hasTable(db, &has)) return bad;
    if (!has) return std::nullopt;
    Statement st(db, "SELECT key, value FROM settings");
    if (!st.ok()) {
        // A table of that name without our columns: this is not our store.
        auto bad = failure(db, st.rc());
        bad.damaged = bad.damaged || (st.rc() & 0xff) == SQLITE_ERROR;
        return bad;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        std::string key = st.text(0);
        switch (sqlite3_column_type(st.get(), 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st.get(), 1);
                if (v >= INT_MIN && v <= INT_MAX) {
                    out.rows.emplace_back(std::move(key), int(v));
                    continue;
                }
                break;
            }
            case SQLITE_TEXT:
                out.rows.emplace_back(std::move(key), st.text(1));
                continue;
        }
        out.unreadable.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) return failure(db, rc);
    return std::nullopt;
}

// SQLite's rules for the affinity of a declared column type.
std::string affinity(std::string type) {
    for (char& c : type)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* s) { return type.find(s) != std::string::npos; };
    if (has("INT")) return "INTEGER";
    if (has("CHAR") || has("CLOB") || has("TEXT")) return "TEXT";
    if (type.empty() || has("BLOB")) return "BLOB";
    if (has("REAL") || has("FLOA") || has("DOUB")) return "REAL";
    return "NUMERIC";
}

// What is wrong with the shape of an existing settings table, in *wrong (empty when nothing):
// the columns' keys and types, then a trial write that is rolled back, which finds what the
// declarations do not show (no unique key, a NOT NULL column, a CHECK, a trigger).
std::optional<OpenFailure> checkShape(sqlite3* db, std::string* wrong) {
    Statement cols(db, "SELECT name, type, pk FROM pragma_table_info('settings')");
    if (!cols.ok()) return failure(db, cols.rc());
    int rc;
    while ((rc = sqlite3_step(cols.get())) == SQLITE_ROW && wrong->empty()) {
        std::string name = cols.text(0), type = affinity(cols.text(1));
        int pk = sqlite3_column_int(cols.get(), 2);
        if (name == "key" && (pk != 1 || type != "TEXT"))
            *wrong = "the key column is not a text primary key";
        else if (name == "value" && (pk != 0 || type != "BLOB"))
            *wrong = "the value column converts values (type " + type + ")";
        else if (name != "key" && name != "value")
            *wrong = "an extra column '" + name + "'";
    }
    if (!wrong->empty()) return std::nullopt;
    if (rc != SQLITE_DONE) return failure(db, rc);
    if (int rc2 = sqlite3_exec(db, "SAVEPOINT shape", nullptr, nullptr, nullptr); rc2 != SQLITE_OK)
        return failure(db, rc2);
    Statement up(db, kUpsert);
    rc = up.rc();
    for (int i = 0; rc == SQLITE_OK && i < 2; ++i) {
        sqlite3_bind_text(up.get(), 1, "\x01plimbo shape check", -1, SQLITE_STATIC);
        if (i == 0)
            sqlite3_bind_int(up.get(), 2, 1);
        else
            sqlite3_bind_text(up.get(), 2, "x", -1, SQLITE_STATIC);
        rc = sqlite3_step(up.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
        sqlite3_reset(up.get());
    }
    std::string why = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK TO shape; RELEASE shape", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return std::nullopt;
    if (isEnvironment(rc)) return OpenFailure{rc, why};
    *wrong = why;
    return std::nullopt;
}

// Copies every row into a table of the right shape, in one transaction.
std::optional<OpenFailure> migrate(sqlite3* db) {
    std::string sql = std::string("BEGIN IMMEDIATE;") +
                      "CREATE TABLE settings_reshaped(key TEXT PRIMARY KEY NOT NULL, value) "
                      "WITHOUT ROWID;"
                      "INSERT OR REPLACE INTO settings_reshaped(key, value) "
                      "SELECT key, value FROM settings WHERE key IS NOT NULL;"
                      "DROP TABLE settings;"
                      "ALTER TABLE settings_reshaped RENAME TO settings;"
                      "COMMIT;";
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return std::nullopt;
    auto bad = failure(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    bad.damaged = bad.damaged || !isEnvironment(rc);
    return bad;
}

std::optional<OpenFailure> ensureTable(sqlite3* db, const fs::path& file) {
    bool has = false;
    if (auto bad = hasTable(db, &has)) return bad;
    if (has) {
        std::string wrong;
        if (auto bad = checkShape(db, &wrong)) return bad;
        if (wrong.empty()) return std::nullopt;
        if (auto bad = migrate(db)) return bad;
        log::warn("settings: the table in ", file, " had another shape (", wrong,
                  "); its values were copied into a table of the right shape");
        return std::nullopt;
    }
    int rc = sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? std::nullopt : std::optional(failure(db, rc));
}

std::string immutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri + "?immutable=1";
}

// Opens file in mode and reads it (when contents is given); for writing, also switches to WAL
// and makes the table right. The connection is closed again on failure.
std::optional<OpenFailure> connect(const fs::path& file, Mode mode, sqlite3** out,
                                   SettingsDatabase::Contents* contents) {
    if (contents) *contents = {};
    std::string name = file.string();
    int flags = SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::Write) flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (mode != Mode::Write) flags |= SQLITE_OPEN_READONLY;
    if (mode == Mode::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = immutableUri(file);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::optional<OpenFailure> bad;
    if (rc != SQLITE_OK) {
        bad = failure(db, rc);
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Everything that only reads comes first, so that a file found bad is set aside as it
        // was. A damaged page shows up here instead of in the middle of a game.
        bad = integrity(db);
        if (!bad && contents) bad = readRows(db, *contents);
        // The system may have opened it read-only without saying so.
        if (!bad && mode == Mode::Write && sqlite3_db_readonly(db, "main") == 1)
            bad = OpenFailure{SQLITE_READONLY, "the file is read-only"};
        std::string journal;
        if (!bad && mode == Mode::Write) bad = pragma(db, "PRAGMA journal_mode=WAL", &journal);
        if (!bad && mode == Mode::Write && journal != "wal")
            bad = OpenFailure{SQLITE_CANTOPEN,
                              "cannot keep a write-ahead log (journal mode " + journal + ")"};
        if (!bad && mode == Mode::Write) {
            // NORMAL: a commit survives the process being killed; only power loss can undo the
            // last ones, and it leaves the file consistent.
            rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            bad = rc == SQLITE_OK ? ensureTable(db, file) : failure(db, rc);
        }
    }
    if (bad) {
        sqlite3_close(db);
        if (contents) *contents = {};
        return bad;
    }
    *out = db;
    return std::nullopt;
}

// Said once, at open: values that another program stored.
void report(const SettingsDatabase::Contents& contents) {
    for (const auto& key : contents.unreadable)
        log::warn("settings: stored key \"", key,
                  "\" holds a value that is neither an int nor a text; it reads as 0 (or an "
                  "empty text) until the game writes it");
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

std::unique_ptr<SettingsDatabase> SettingsDatabase::open(const fs::path& file, Contents& contents) {
    constexpr const char* kNotSaved = "; settings will not be saved this session";
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        log::error("settings: cannot create the folder ", file.parent_path(), " (", ec.message(),
                   ")", kNotSaved);
        return nullptr;
    }
    std::unique_ptr<SettingsDatabase> result(new SettingsDatabase(file));
    sqlite3* db = nullptr;
    auto bad = connect(file, Mode::Write, &db, &contents);
    if (bad && !bad->damaged) {
        // Keep the file as it is and load what can be read; saving is tried again later.
        const OpenFailure writing = *bad;
        bad = connect(file, Mode::Read, &db, &contents);
        if (bad && !bad->damaged) bad = connect(file, Mode::Immutable, &db, &contents);
        if (!bad) {
            sqlite3_close(db);
            log::warn("settings: cannot write ", file, " (", writing.why,
                      "); progress is loaded from it but will not be saved until it can be "
                      "written (the game keeps trying)");
            result->lastTry_ = std::chrono::steady_clock::now();
            result->lastWhy_ = writing.why;
            report(contents);
            return result;
        }
        if (!bad->damaged) {
            if (fs::exists(file, ec))
                log::error("settings: cannot read ", file, " (", writing.why,
                           "); starting with default settings, and nothing is saved this "
                           "session, so the file stays as it is");
            else
                log::error("settings: cannot create ", file, " (", writing.why, ")", kNotSaved);
            return nullptr;
        }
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
        bad = connect(file, Mode::Write, &db, &contents);
        if (bad) {
            log::error("settings: cannot create ", file, " (", bad->why, ")", kNotSaved);
            return nullptr;
        }
    }
    std::string why;
    if (!result->attach(db, &why)) {
        log::error("settings: cannot use ", file, " (", why, ")", kNotSaved);
        return nullptr;
    }
    report(contents);
    return result;
}

SettingsDatabase::~SettingsDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    // The last connection to close checkpoints and removes the WAL.
    if (db_) sqlite3_close(db_);
}

bool SettingsDatabase::attach(sqlite3* db, std::string* error) {
    if (sqlite3_prepare_v2(db, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &remove_, nullptr) !=
            SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        sqlite3_finalize(upsert_);
        sqlite3_finalize(remove_);
        upsert_ = remove_ = nullptr;
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

bool SettingsDatabase::reconnect(std::string* error, bool retryNow) {
    auto now = std::chrono::steady_clock::now();
    if (!retryNow && now - lastTry_ < kRetryEvery) {
        *error = lastWhy_;
        return false;
    }
    lastTry_ = now;
    sqlite3* db = nullptr;
    if (auto bad = connect(file_, Mode::Write, &db, nullptr)) {
        lastWhy_ = bad->why;
        *error = lastWhy_;
        return false;
    }
    if (!attach(db, &lastWhy_)) {
        *error = lastWhy_;
        return false;
    }
    return true;
}

bool SettingsDatabase::write(const SettingsBatch& batch, std::string* error, bool retryNow) {
    if (!db_ && !reconnect(error, retryNow)) return false;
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

// SQLite: the embedded default. WAL lets readers go on while one connection writes; with
// synchronous=NORMAL a commit survives the server being killed at any moment (only a power
// loss can take the last commits), which keeps a submission cheap. Checkpoints run on a thread
// of their own: done by the committing connection, they would stall every writer behind it.
#include <pthread.h>
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "storage/database.h"

namespace server {
namespace {

// How long a call that meets a lock keeps retrying before SQLite reports it as busy.
constexpr int kBusyTimeoutMs = 10'000;
constexpr auto kCheckpointEvery = std::chrono::milliseconds(100);

// Copies the write-ahead log into the database file in the background, for every connection
// of this process to one file.
class Checkpointer {
  public:
    // The map holds weak pointers, so a checkpointer lives only as long as some connection holds
    // it. Looking up and creating under one lock keeps two connections opened together from each
    // starting a thread. The path text is the key, so two spellings of one file count as two
    // files.
    static std::shared_ptr<Checkpointer> of(const std::string& path) {
        static std::mutex mutex;
        static std::map<std::string, std::weak_ptr<Checkpointer>> all;
        std::lock_guard lock(mutex);
        auto c = all[path].lock();
        if (!c) all[path] = c = std::make_shared<Checkpointer>(path);
        return c;
    }

    explicit Checkpointer(const std::string& path) {
        // SQLite's own locking can be left out because this handle is used by one thread at a
        // time: the checkpoint thread, then the destructor after joining it. Without the CREATE
        // flag the file must already exist, which holds because a connection opens it first.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;  // the connections themselves report the problem
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        thread_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "db-checkpoint");
            run();
        });
    }

    // The thread is joined before the handle is touched, since both use it. The last checkpoint
    // then copies what is left and truncates the log file. If the open failed there is no thread
    // and no handle, and closing null does nothing.
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        if (db_)
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close(db_);
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        // The wait returns false when the interval passes without a stop, which runs one
        // checkpoint, and true once stop_ is set, which ends the loop. A passive checkpoint copies
        // what it can without waiting for readers or writers. The mutex is held meanwhile, so the
        // destructor waits for a running one to finish.
        while (!wake_.wait_for(lock, kCheckpointEvery, [&] { return stop_; }))
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

class SqliteDatabase final : public Database {
  public:
    explicit SqliteDatabase(const std::string& path) {
        std::error_code ec;
        auto dir = std::filesystem::path(path).parent_path();
        // SQLite creates a missing file but not its directory. An error here is not reported,
        // because the open below then fails with its own message.
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            // Even a failed open usually leaves a handle that holds the message and has to be
            // closed; without one, the text comes from the code alone.
            std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError("cannot open the SQLite database " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Pages come from a shared mapping and a larger cache instead of a read call each.
        script(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
            "PRAGMA mmap_size=268435456; PRAGMA cache_size=-32000; PRAGMA wal_autocheckpoint=0; "
            "PRAGMA journal_size_limit=67108864;");
        // Taken last, when the file exists and is in WAL mode. With wal_autocheckpoint=0 no commit
        // on this connection starts a checkpoint, so the log would keep growing without this.
        checkpointer_ = Checkpointer::of(path);
    }

    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. The checkpointer member is released after this body, so the last connection is closed
    // before the final checkpoint runs.
    ~SqliteDatabase() override {
        for (auto& [name, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void script(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before its buffer, which SQLite allocated, is freed.
            std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw DatabaseError("SQLite: " + why);
        }
    }

    void prepare(const std::string& name, const std::string& sql) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            throw DatabaseError("SQLite: cannot prepare " + name + ": " + sqlite3_errmsg(db_));
        statements_[name] = stmt;
    }

    std::vector<SqlRow> run(const std::string& name, const std::vector<SqlValue>& values) override {
        auto it = statements_.find(name);
        if (it == statements_.end()) throw DatabaseError("SQLite: no statement " + name);
        sqlite3_stmt* stmt = it->second;
        // Resetting first also recovers a statement that an earlier exception left halfway, and
        // clearing the bindings keeps old values from filling a placeholder that gets none this
        // time.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite treats "$1" as a name and numbers names by first appearance, so the index is
            // looked up. In "VALUES ($2, $1)", "$2" would have index 1, and binding by position
            // would swap the two values.
            std::string placeholder = "$" + std::to_string(i + 1);
            int index = sqlite3_bind_parameter_index(stmt, placeholder.c_str());
            if (index == 0) throw DatabaseError("SQLite: " + name + " has no " + placeholder);
            if (auto* n = std::get_if<int64_t>(&values[i]))
                sqlite3_bind_int64(stmt, index, *n);
            else {
                const std::string& s = std::get<std::string>(values[i]);
                // SQLITE_TRANSIENT makes SQLite copy the bytes; the binding outlasts this call and
                // must not point into the caller's values.
                sqlite3_bind_text(stmt, index, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        std::vector<SqlRow> rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Copied before the reset, which may replace the connection's message.
                std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(stmt);
                throw DatabaseError("SQLite: " + name + ": " + why);
            }
            SqlRow row(sqlite3_column_count(stmt));
            // Asking for the text first converts numbers, so the byte count that follows is that
            // of the text. A NULL column gives a null pointer and stays an empty string.
            for (size_t c = 0; c < row.size(); ++c)
                if (auto* text = sqlite3_column_text(stmt, int(c)))
                    row[c].assign(reinterpret_cast<const char*>(text),
                                  sqlite3_column_bytes(stmt, int(c)));
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);  // ends the statement's read so the WAL can be checkpointed
        return rows;
    }

    // A plain BEGIN takes the write lock at the first write, and a transaction that has read by
    // then can be refused at once instead of waiting. IMMEDIATE moves the wait to the start.
    void begin() override { script("BEGIN IMMEDIATE"); }
    void commit() override { script("COMMIT"); }
    void rollback() override {
        // Some errors make SQLite end the transaction by itself, and a ROLLBACK with none open is
        // an error, so the connection is asked first.
        if (!sqlite3_get_autocommit(db_)) script("ROLLBACK");
    }
    bool broken() const override { return false; }
    bool singleWriter() const override { return true; }

  private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::shared_ptr<Checkpointer> checkpointer_;
};

}  // namespace

std::unique_ptr<Database> connectSqlite(const std::string& path) {
    return std::make_unique<SqliteDatabase>(path);
}

}  // namespace server

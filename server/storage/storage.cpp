/*
 * Turns each storage call into named prepared statements and chooses the connection they run on.
 * Reads borrow one from a bounded pool through with() and Lease, which roll back on an exception
 * and return or drop the connection. Writes go through write() or writeNow(): to the WriteQueue
 * when the engine has a single writer, otherwise to a pooled connection on the calling thread. The
 * constructor must migrate before it prepares anything, since the statements name the migrated
 * tables. The mutex guards the idle list and the count of open connections, and is not held while
 * SQL runs.
 */
#include "storage/storage.h"

#include "storage/migrations.h"

namespace server {
namespace {

struct Statement {
    const char* name;
    const char* sql;
};

// open() and the constructor prepare this whole list on each connection, and callers pick an entry
// by its name. The placeholders must match the order of the values passed, and the selected
// columns the order in which the row readers index them.
const Statement kStatements[] = {
    {"save_score",
     "INSERT INTO scores (game_id, uid, day, score, name, icon, star, date_text, received_at, "
     "country, country_short) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
     "ON CONFLICT (game_id, uid, day) DO UPDATE SET score = excluded.score, name = excluded.name, "
     "icon = excluded.icon, star = excluded.star, date_text = excluded.date_text, "
     "received_at = excluded.received_at, country = excluded.country, "
     "country_short = excluded.country_short WHERE excluded.score > scores.score"},
    {"ranking",
     "SELECT game_id, uid, day, score, name, icon, star, date_text, received_at, country, "
     "country_short FROM scores WHERE game_id = $1 AND received_at >= $2 "
     "ORDER BY score DESC, received_at ASC, uid ASC LIMIT $3"},
    {"count_scores", "SELECT COUNT(*) FROM scores"},
    {"get_secret", "SELECT value FROM server_secrets WHERE name = $1"},
    {"put_secret",
     "INSERT INTO server_secrets (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING"},
    {"save_impression",
     "INSERT INTO ad_impressions (id, network, format, uid_hash, issued_at) "
     "VALUES ($1, $2, $3, $4, $5)"},
    {"find_impression",
     "SELECT id, network, format, uid_hash, issued_at FROM ad_impressions "
     "WHERE id = $1 AND issued_at >= $2"},
    {"save_ad_event",
     "INSERT INTO ad_events (id, impression, event, network, format, uid_hash, received_at) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7)"},
    {"save_event",
     "INSERT INTO events (id, received_at, time_text, name, params) VALUES ($1, $2, $3, $4, $5)"},
    {"ping", "SELECT 1"},
};

// Reads by position, in the column order of the "ranking" statement. The number conversions throw
// if a column does not hold a number.
ScoreRow scoreOf(const SqlRow& r) {
    return {.gameId = r[0],
            .uid = r[1],
            .day = std::stoll(r[2]),
            .score = std::stoll(r[3]),
            .name = r[4],
            .icon = std::stoi(r[5]),
            .star = std::stoi(r[6]),
            .dateText = r[7],
            .receivedAt = std::stoll(r[8]),
            .country = r[9],
            .countryShort = r[10]};
}

}  // namespace

// Hands a connection back to the pool when the work is done, or drops it when it broke.
class Storage::Lease {
  public:
    explicit Lease(Storage& s) : storage_(s), db_(s.acquire()) {}
    ~Lease() {
        if (db_ && !db_->broken()) {
            storage_.release(std::move(db_));
        } else {
            // The broken connection is closed before its slot is given up, so a waiting thread
            // that opens a replacement does not exceed the limit.
            db_.reset();
            storage_.release(nullptr);
        }
    }
    Database& operator*() { return *db_; }
    Database* operator->() { return db_.get(); }

  private:
    Storage& storage_;
    std::unique_ptr<Database> db_;
};

// A limit of 0 becomes 1; with 0, a later acquire() could wait forever once the first connection
// was dropped.
Storage::Storage(Connector connector, size_t maxConnections)
    : connector_(std::move(connector)), max_(maxConnections ? maxConnections : 1) {
    auto first = connector_();
    migrate(*first);
    for (const Statement& s : kStatements)
        first->prepare(s.name, s.sql);
    open_ = 1;
    // An engine with one writer at a time gets all of this process's writes on one connection
    // of their own: request threads that took turns at its write lock waited out its busy
    // handler's sleeps, not each other's writes.
    if (first->singleWriter()) writer_ = std::make_unique<WriteQueue>(open());
    idle_.push_back(std::move(first));
}

// Members are destroyed in reverse order, so writer_ goes first: it finishes the queued writes and
// joins its thread while the rest of the object still exists.
Storage::~Storage() = default;

std::unique_ptr<Database> Storage::open() {
    auto db = connector_();
    for (const Statement& s : kStatements)
        db->prepare(s.name, s.sql);
    return db;
}

std::unique_ptr<Database> Storage::acquire() {
    {
        std::unique_lock lock(mutex_);
        // Waits until a connection is idle or the limit leaves room for another. With a limit of
        // 2, one open and none idle, the caller goes on to open the second; a third caller waits
        // for a release.
        available_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
        if (!idle_.empty()) {
            auto db = std::move(idle_.back());
            idle_.pop_back();
            return db;
        }
        // The slot is reserved under the lock, but connecting happens outside it, so a slow
        // connect does not hold up threads that return or take connections.
        ++open_;
    }
    try {
        return open();
    } catch (...) {
        // Gives the reserved slot back and wakes a waiter; otherwise each failed connect would
        // shrink the pool for good.
        release(nullptr);
        throw;
    }
}

void Storage::release(std::unique_ptr<Database> db) {
    {
        std::lock_guard lock(mutex_);
        if (db)
            idle_.push_back(std::move(db));
        else
            --open_;
    }
    available_.notify_one();
}

template <class F>
auto Storage::with(F&& work) {
    // Declared outside the try block, so the rollback below runs before the connection returns to
    // the pool and the next user does not inherit an open transaction. After a plain read the
    // rollback does nothing.
    Lease db(*this);
    try {
        return work(*db);
    } catch (...) {
        try {
            db->rollback();
        } catch (const DatabaseError&) {
            // The connection is gone; the lease drops it.
        }
        throw;
    }
}

void Storage::writeNow(WriteQueue::Work work, bool several) {
    // The queue puts all work in a transaction, so `several` matters only without it. This call
    // blocks until the writer's thread has committed, so it must not be made from a Committed
    // callback there: the thread would wait for itself.
    if (writer_) return writer_->run(std::move(work));
    with([&](Database& db) {
        if (several) db.begin();
        work(db);
        if (several) db.commit();
    });
}

void Storage::write(WriteQueue::Work work, bool several, Committed then) {
    if (writer_) return writer_->submit(std::move(work), std::move(then));
    // Without a writer thread the outcome is caught and handed to the callback, so the caller
    // learns of failure in one way on every engine.
    std::exception_ptr failed;
    try {
        writeNow(std::move(work), several);
    } catch (const std::exception&) {
        failed = std::current_exception();
    }
    then(failed);
}

namespace {
std::vector<SqlValue> scoreValues(const ScoreRow& r) {
    // The order is that of $1 to $11 in "save_score". The int fields are widened because SqlValue
    // holds 64-bit integers.
    return {r.gameId,        r.uid,      r.day,        r.score,   r.name,        int64_t(r.icon),
            int64_t(r.star), r.dateText, r.receivedAt, r.country, r.countryShort};
}
}  // namespace

// The values move into the closure, which may run later on another thread. The statement name is
// kept as a bare pointer, so it has to be a literal or live as long.
void Storage::writeRow(const char* statement, std::vector<SqlValue> values, Committed then) {
    write([statement, values = std::move(values)](Database& db) { db.run(statement, values); },
          false, std::move(then));
}

// With 500 stored for that device, game and day, a 700 replaces the row's other columns as well; a
// 500 or 400 changes nothing and is still reported as a success.
void Storage::saveScore(const ScoreRow& r, Committed then) {
    writeRow("save_score", scoreValues(r), std::move(then));
}

std::vector<ScoreRow> Storage::ranking(const std::string& gameId, int64_t since, int64_t limit) {
    return with([&](Database& db) {
        std::vector<ScoreRow> out;
        for (const SqlRow& r : db.run("ranking", {gameId, since, limit}))
            out.push_back(scoreOf(r));
        return out;
    });
}

int64_t Storage::recordCount() {
    return with([&](Database& db) { return std::stoll(db.run("count_scores", {}).at(0).at(0)); });
}

std::string Storage::secret(const std::string& name, const std::string& proposed) {
    std::string value;
    writeNow(
        [&](Database& db) {
            // The insert leaves an existing row alone and the read then returns whichever value is
            // stored: with "a" stored and "b" proposed, the result is "a". Capturing by reference
            // works because writeNow() does not return before the work is finished.
            db.run("put_secret", {name, proposed});
            value = db.run("get_secret", {name}).at(0).at(0);
        },
        true);
    return value;
}

void Storage::saveImpression(const Impression& i, Committed then) {
    writeRow("save_impression", {i.id, int64_t(i.network), i.format, i.uidHash, i.issuedAt},
             std::move(then));
}

// An unknown id and one issued before `issuedSince` both give an empty result, so the caller
// cannot tell them apart.
std::optional<Impression> Storage::impression(const std::string& id, int64_t issuedSince) {
    return with([&](Database& db) -> std::optional<Impression> {
        auto rows = db.run("find_impression", {id, issuedSince});
        if (rows.empty()) return std::nullopt;
        const SqlRow& r = rows[0];
        return Impression{.id = r[0],
                          .network = std::stoi(r[1]),
                          .format = r[2],
                          .uidHash = r[3],
                          .issuedAt = std::stoll(r[4])};
    });
}

void Storage::saveAdEvent(const AdEventRow& e, Committed then) {
    writeRow("save_ad_event",
             {e.id, e.impression, e.event, int64_t(e.network), e.format, e.uidHash, e.receivedAt},
             std::move(then));
}

// The rows are moved into the work because it can outlive this call. An empty batch writes nothing
// and reports success.
void Storage::saveEvents(std::vector<EventRow> rows, Committed then) {
    write(
        [rows = std::move(rows)](Database& db) {
            for (const EventRow& e : rows)
                db.run("save_event", {e.id, e.receivedAt, e.time, e.name, e.params});
        },
        true, std::move(then));
}

// The ping needs a pooled connection like any read, so it waits when all are in use, and it does
// not touch the writer's connection.
bool Storage::healthy() {
    try {
        return with([&](Database& db) { return !db.run("ping", {}).empty(); });
    } catch (const DatabaseError&) {
        return false;
    }
}

void Storage::script(const std::string& sql) {
    with([&](Database& db) { db.script(sql); });
}

std::unique_ptr<Storage> openStorage(const std::string& spec, size_t maxConnections) {
    // The address is copied into the connector, which is called again for each connection opened
    // later.
    return std::make_unique<Storage>([spec] { return connect(spec); }, maxConnections);
}

}  // namespace server

#pragma once
// Everything the server keeps, behind the calls its endpoints make. One SQL text per call for
// every engine; connections come from a pool (one per request being served), each with its
// statements prepared once. A connection that breaks is replaced on the next call.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "storage/database.h"
#include "storage/write_queue.h"

namespace server {

struct ScoreRow {
    std::string gameId, uid;
    int64_t day = 0;  // calendar day of the record date
    int64_t score = 0;
    std::string name;
    int icon = 0, star = 0;
    std::string dateText;
    int64_t receivedAt = 0;  // microseconds since 1970, UTC
    std::string country, countryShort;
};

struct Impression {
    std::string id;
    int network = 0;
    std::string format, uidHash;
    int64_t issuedAt = 0;
};

struct AdEventRow {
    std::string id, impression, event;
    int network = 0;
    std::string format, uidHash;
    int64_t receivedAt = 0;
};

struct EventRow {
    std::string id;
    int64_t receivedAt = 0;
    std::string time, name, params;  // params as JSON text
};

class Storage {
  public:
    using Connector = std::function<std::unique_ptr<Database>()>;
    // Connects once (so a wrong address fails at start) and applies the migrations.
    Storage(Connector connector, size_t maxConnections);
    ~Storage();

    // Hears of a write once it is committed (no error) or has failed (the error): on the
    // writer's thread where the engine has one, else before the call returns. It must not
    // throw. A request thread that handed its write over is free for other requests meanwhile.
    using Committed = WriteQueue::Done;

    // Keeps the better of the stored and the new record of that device and day; an equal
    // score keeps the earlier record.
    void saveScore(const ScoreRow& row, Committed then);
    // Records of a game received at or after `since`, best first, the earlier of equal scores
    // first.
    std::vector<ScoreRow> ranking(const std::string& gameId, int64_t since, int64_t limit);
    int64_t recordCount();

    // The stored value, or `proposed` stored now when there is none (the first server wins).
    std::string secret(const std::string& name, const std::string& proposed);

    void saveImpression(const Impression& impression, Committed then);
    std::optional<Impression> impression(const std::string& id, int64_t issuedSince);
    void saveAdEvent(const AdEventRow& row, Committed then);
    // All in one transaction: a batch is stored whole or not at all.
    void saveEvents(std::vector<EventRow> rows, Committed then);

    // The database answers a trivial query.
    bool healthy();

    // For tests and tools: runs SQL without values on one connection.
    void script(const std::string& sql);

  private:
    class Lease;
    std::unique_ptr<Database> open();
    std::unique_ptr<Database> acquire();
    void release(std::unique_ptr<Database> db);
    template <class F>
    auto with(F&& work);
    // Work that writes; `several` statements run in one transaction. The work owns what it
    // writes: it may run after the caller has returned.
    void write(WriteQueue::Work work, bool several, Committed then);
    // The same, returning once the work is committed.
    void writeNow(WriteQueue::Work work, bool several);
    // One prepared statement with its values.
    void writeRow(const char* statement, std::vector<SqlValue> values, Committed then);

    Connector connector_;
    size_t max_;
    size_t open_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Database>> idle_;
    std::unique_ptr<WriteQueue> writer_;  // for engines with one writer at a time
};

// "sqlite:PATH" or "postgresql://...".
std::unique_ptr<Storage> openStorage(const std::string& spec, size_t maxConnections);

}  // namespace server

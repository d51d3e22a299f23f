// SQLite's writes go through one thread in shared transactions: a write that fails must fail
// alone, and every write that returned must be in the database.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server_fixture.h"
#include "storage/write_queue.h"

namespace {

using servertest::TempDir;

// Eight threads write 400 distinct keys through one queue, and every seventh write fails halfway.
// Those must leave nothing behind, while the writes around them stay.
TEST(WriteQueue, AFailingWriteFailsAloneAndTheOthersAreCommitted) {
    TempDir dir;
    const std::string path = (dir.path() / "q.sqlite").string();
    auto setup = server::connectSqlite(path);
    setup->script("CREATE TABLE t (k INTEGER PRIMARY KEY)");
    auto db = server::connectSqlite(path);
    // The statement is prepared before the connection moves into the queue, whose callbacks run it
    // by name.
    db->prepare("put", "INSERT INTO t (k) VALUES ($1)");
    server::WriteQueue queue(std::move(db));

    constexpr int kThreads = 8, kEach = 50;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                int k = t * kEach + i;
                try {
                    queue.run([&](server::Database& d) {
                        d.run("put", {int64_t(k)});
                        // The first insert of this key has succeeded by now, so the failure must
                        // undo it too, and the error must reach the thread that called run.
                        if (k % 7 == 0) d.run("put", {int64_t(k)});  // a duplicate key
                    });
                } catch (const server::DatabaseError&) {
                    ++failed;
                }
            }
        });
    for (auto& t : threads)
        t.join();

    // A second connection sees committed rows alone, and the queue is still alive, so its
    // destructor can't have helped.
    auto check = server::connectSqlite(path);
    check->prepare("all", "SELECT k FROM t ORDER BY k");
    std::vector<int> stored;
    for (const auto& row : check->run("all", {}))
        stored.push_back(std::stoi(row[0]));
    std::vector<int> expected;
    for (int k = 0; k < kThreads * kEach; ++k)
        if (k % 7) expected.push_back(k);
    EXPECT_EQ(stored, expected);
    // The multiples of 7 from 0 to 399 are 58 failures, which leaves 342 keys.
    EXPECT_EQ(failed, kThreads * kEach - int(expected.size()));
}

}  // namespace

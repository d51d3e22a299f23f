#pragma once
// Every write of this process to a database that takes one writer at a time (SQLite), done by
// one thread on its own connection: the writes that arrive while a transaction commits go
// together in the next one. A write's caller hears of it once the write is committed, so an
// answer never promises what a crash could still take. Request threads never hand the write
// lock to each other, which on a busy machine cost more than the writes.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "storage/database.h"

namespace server {

class WriteQueue {
  public:
    using Work = std::function<void(Database&)>;
    // Called on the writer's thread once the work is committed (no error) or failed (what it or
    // its commit threw). It must not throw and should be quick: the next transaction waits.
    using Done = std::function<void(std::exception_ptr)>;

    explicit WriteQueue(std::unique_ptr<Database> db);
    // Finishes what is queued.
    ~WriteQueue();

    // Queues the work and returns at once.
    void submit(Work work, Done done);
    // Blocks until the work is committed; throws what it or its commit threw.
    void run(Work work);

  private:
    struct Job {
        Work work;
        Done done;
    };
    void loop();
    void commit(std::deque<Job>& batch);

    std::unique_ptr<Database> db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace server

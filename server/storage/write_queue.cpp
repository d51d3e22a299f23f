/*
 * Gathers writes from many threads and runs them on one thread that owns the connection, so that
 * writes queued together share a commit. submit() queues a job and returns; run() waits for its
 * outcome. The mutex guards the queue and the stop flag, not the database work. Jobs run in the
 * order queued, and a batch that fails is repeated job by job, so a work function must tolerate
 * being run twice.
 */
#include "storage/write_queue.h"

#include <pthread.h>

#include <future>

namespace server {
namespace {
constexpr size_t kMostInOneTransaction = 512;
}

WriteQueue::WriteQueue(std::unique_ptr<Database> db) : db_(std::move(db)) {
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "db-writer");  // for top -H and perf
        loop();
    });
}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WriteQueue::submit(Work work, Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done)});
    }
    wake_.notify_one();
}

void WriteQueue::run(Work work) {
    // The promise can live on this stack because get() waits for the callback, and it rethrows the
    // write's error here.
    std::promise<void> committed;
    auto done = committed.get_future();
    submit(std::move(work), [&committed](std::exception_ptr failed) {
        if (failed)
            committed.set_exception(failed);
        else
            committed.set_value();
    });
    done.get();
}

void WriteQueue::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // Stopping alone does not end the loop: jobs still queued at destruction are written and
        // answered first.
        if (jobs_.empty()) return;  // stopping, and everything is written
        std::deque<Job> batch;
        while (!jobs_.empty() && batch.size() < kMostInOneTransaction) {
            batch.push_back(std::move(jobs_.front()));
            jobs_.pop_front();
        }
        // Unlocked during the commit, so new jobs can queue up and form the next batch.
        lock.unlock();
        commit(batch);
        lock.lock();
    }
}

void WriteQueue::commit(std::deque<Job>& batch) {
    bool committed = false;
    try {
        db_->begin();
        for (Job& job : batch)
            job.work(*db_);
        db_->commit();
        committed = true;
    } catch (const std::exception&) {
        try {
            db_->rollback();
        } catch (const std::exception&) {
            // Nothing was committed either way; each write is tried alone below.
        }
    }
    // Callbacks wait for the commit, since until then one failing job could undo the work of all.
    if (committed) {
        for (Job& job : batch)
            job.done(nullptr);
        return;
    }
    // Something failed: each write in a transaction of its own, so each caller gets its own
    // outcome.
    for (Job& job : batch) {
        try {
            db_->begin();
            job.work(*db_);
            db_->commit();
        } catch (const std::exception&) {
            try {
                db_->rollback();
            } catch (const std::exception&) {
            }
            job.done(std::current_exception());
            continue;
        }
        job.done(nullptr);
    }
}

}  // namespace server

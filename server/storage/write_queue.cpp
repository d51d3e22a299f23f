#include "storage/write_queue.h"

namespace server {
namespace {
constexpr size_t kMostInOneTransaction = 512;
}

WriteQueue::WriteQueue(std::unique_ptr<Database> db) : db_(std::move(db)) {
    thread_ = std::thread([this] { loop(); });
}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WriteQueue::run(const Work& work) {
    Job job{work, {}};
    auto done = job.done.get_future();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(&job);
    }
    wake_.notify_one();
    done.get();
}

void WriteQueue::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything is written
        std::deque<Job*> batch;
        while (!jobs_.empty() && batch.size() < kMostInOneTransaction) {
            batch.push_back(jobs_.front());
            jobs_.pop_front();
        }
        lock.unlock();
        commit(batch);
        lock.lock();
    }
}

void WriteQueue::commit(std::deque<Job*>& batch) {
    try {
        db_->begin();
        for (Job* job : batch)
            job->work(*db_);
        db_->commit();
        for (Job* job : batch)
            job->done.set_value();
        return;
    } catch (const std::exception&) {
        try {
            db_->rollback();
        } catch (const std::exception&) {
            // Nothing was committed either way; each write is tried alone below.
        }
    }
    // Something failed: each write in a transaction of its own, so each caller gets its own
    // outcome.
    for (Job* job : batch) {
        try {
            db_->begin();
            job->work(*db_);
            db_->commit();
            job->done.set_value();
        } catch (const std::exception&) {
            try {
                db_->rollback();
            } catch (const std::exception&) {
            }
            job->done.set_exception(std::current_exception());
        }
    }
}

}  // namespace server

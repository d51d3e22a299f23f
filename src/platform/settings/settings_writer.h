#pragma once
// The writer thread (internal to the settings module). The main thread posts batches; the
// thread commits whatever has queued up in one transaction, so a slow disk makes transactions
// bigger instead of making the queue longer. A failed commit is kept and retried with the next.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/settings/settings_batch.h"
#include "platform/settings/settings_database.h"

namespace engine {

class SettingsWriter {
  public:
    explicit SettingsWriter(std::unique_ptr<SettingsDatabase> db);
    // Commits everything posted, then joins.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void post(SettingsBatch&& batch);
    // Blocks until everything posted before the call has been tried (a file that could not be
    // written is tried again at once); true when it is on disk.
    bool flush();
    uint64_t transactions() const;
    // False while changes cannot reach the file (it could not be opened for writing, or the
    // last commit failed).
    bool saving() const;

  private:
    void run();
    // Writer thread: commits carry_; true when nothing is left to retry.
    bool commitCarry(bool retryNow);

    std::unique_ptr<SettingsDatabase> db_;
    SettingsBatch carry_;   // writer thread only
    bool failing_ = false;  // writer thread only

    mutable std::mutex mu_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<SettingsBatch> queue_;
    uint64_t posted_ = 0;    // batches posted
    uint64_t tried_ = 0;     // batches taken and tried
    bool clean_ = true;      // nothing waiting for a retry after the last try
    bool retryNow_ = false;  // a flush asks for it
    bool saving_ = true;
    uint64_t transactions_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine

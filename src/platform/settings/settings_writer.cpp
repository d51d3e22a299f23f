#include "platform/settings/settings_writer.h"

#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine {

SettingsWriter::SettingsWriter(std::unique_ptr<SettingsDatabase> db)
    : db_(std::move(db)),
      // A file that opened read-only was already reported; its first failed commit says nothing
      // new.
      failing_(!db_->writable()),
      saving_(db_->writable()),
      thread_([this] { run(); }) {}

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SettingsWriter::post(SettingsBatch&& batch) {
    {
        std::lock_guard lock(mu_);
        queue_.push_back(std::move(batch));
        ++posted_;
    }
    wake_.notify_one();
}

bool SettingsWriter::flush() {
    std::unique_lock lock(mu_);
    // An empty batch makes the thread try again even when nothing new came, so a flush after
    // a failed commit retries it.
    queue_.emplace_back();
    retryNow_ = true;
    uint64_t target = ++posted_;
    wake_.notify_one();
    done_.wait(lock, [&] { return tried_ >= target; });
    return clean_;
}

uint64_t SettingsWriter::transactions() const {
    std::lock_guard lock(mu_);
    return transactions_;
}

bool SettingsWriter::saving() const {
    std::lock_guard lock(mu_);
    return saving_;
}

void SettingsWriter::run() {
    std::vector<SettingsBatch> taken;
    for (;;) {
        uint64_t upTo;
        bool retryNow;
        {
            std::unique_lock lock(mu_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) break;  // stopping, and everything is done
            taken.assign(std::make_move_iterator(queue_.begin()),
                         std::make_move_iterator(queue_.end()));
            queue_.clear();
            upTo = posted_;
            retryNow = std::exchange(retryNow_, false);
        }
        for (auto& b : taken)
            carry_.merge(std::move(b));
        taken.clear();
        bool committed = !carry_.empty();
        bool clean = commitCarry(retryNow);
        {
            std::lock_guard lock(mu_);
            if (committed && clean) ++transactions_;
            tried_ = upTo;
            clean_ = clean;
            saving_ = clean && db_->writable();
        }
        done_.notify_all();
    }
    if (!carry_.empty()) log::error("settings: the last changes could not be saved and are lost");
}

bool SettingsWriter::commitCarry(bool retryNow) {
    if (carry_.empty()) return true;
    std::string error;
    if (!db_->write(carry_, &error, retryNow)) {
        // Said once per run of failures, not once per frame.
        if (!failing_) log::error("settings: could not save changes (", error, "); will retry");
        failing_ = true;
        return false;
    }
    if (failing_) log::info("settings: saving works again");
    failing_ = false;
    carry_ = SettingsBatch{};
    return true;
}

}  // namespace engine

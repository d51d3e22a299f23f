#pragma once
// At most N submissions in any 60 seconds per key (a uid, an address). Kept in this process:
// behind a load balancer each server counts what it sees, which with sticky addresses is the
// same, and otherwise lets at most N per server through.

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kWindow{60};

    // Counts one submission for the key; when the key is over its limit, nothing is counted
    // and the answer is the whole seconds until one more would be let through.
    std::optional<int> admit(const std::string& key, int perMinute, Clock::time_point now);
    void clear();

  private:
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, std::deque<Clock::time_point>> keys;
        uint64_t calls = 0;
    };
    static constexpr size_t kShards = 16;
    void sweep(Shard& shard, Clock::time_point now);

    Shard shards_[kShards];
};

}  // namespace server

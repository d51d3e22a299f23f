/*
 * Limits calls per key over a sliding window: admit() keeps the times of a key's admitted calls,
 * oldest first, and drops those that have left the window before it compares their number with the
 * limit. Keys are spread over shards by hash, each with its own mutex.
 */
#include "rate_limit.h"

#include <functional>

namespace server {
namespace {
constexpr uint64_t kSweepEvery = 4096;  // calls per shard between sweeps of idle keys
}

std::optional<int> RateLimiter::admit(const std::string& key, int perMinute,
                                      Clock::time_point now) {
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    // Runs before `times` is taken, since the sweep may erase this very key.
    if (++shard.calls % kSweepEvery == 0) sweep(shard, now);
    auto& times = shard.keys[key];
    while (!times.empty() && times.front() <= now - kWindow)
        times.pop_front();
    if (times.size() >= size_t(perMinute)) {
        // With the oldest call 12.3 s ago, 47.7 s remain and the answer is 48.
        auto wait = times.front() + kWindow - now;
        auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
        return int(seconds < 1 ? 1 : seconds);
    }
    times.push_back(now);
    return std::nullopt;
}

void RateLimiter::clear() {
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        shard.keys.clear();
    }
}

// Keys whose last submission left the window cost memory and tell nothing.
void RateLimiter::sweep(Shard& shard, Clock::time_point now) {
    // The last time is the newest, so once it is out of the window the others are too.
    std::erase_if(shard.keys, [&](const auto& kv) {
        return kv.second.empty() || kv.second.back() <= now - kWindow;
    });
}

}  // namespace server

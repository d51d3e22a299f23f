#pragma once
// Counters for the Prometheus text format: requests by endpoint and status, a latency
// histogram per endpoint, ad events by kind. Lock-free on the request path.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace server {

class Metrics {
  public:
    // Endpoint names in a fixed order; index kOther counts what matched none.
    explicit Metrics(std::vector<std::string> endpoints);

    void request(size_t endpoint, int status, int64_t micros);
    void adEvent(const std::string& event, int network, const std::string& format);
    void eventsStored(size_t n) { events_ += n; }
    void recordSaved() { saved_ += 1; }

    // `records` is the number of leaderboard records in the database, or -1 when it did not
    // answer.
    std::string text(int64_t records) const;

  private:
    static constexpr int kMinStatus = 100, kMaxStatus = 599;
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1,    2.5};
    struct PerEndpoint {
        std::array<std::atomic<uint64_t>, kMaxStatus - kMinStatus + 1> statuses{};
        std::array<std::atomic<uint64_t>, kBuckets.size() + 1> buckets{};
        std::atomic<uint64_t> count{0};
        std::atomic<uint64_t> sumMicros{0};
    };
    static constexpr std::array<const char*, 4> kAdEvents = {"impression", "click", "complete",
                                                             "skip"};

    std::vector<std::string> names_;
    std::vector<PerEndpoint> endpoints_;
    // [event][network 1 or 3][format]
    std::array<std::array<std::array<std::atomic<uint64_t>, 3>, 2>, 4> adEvents_{};
    std::atomic<uint64_t> events_{0}, saved_{0};
};

}  // namespace server

#pragma once
// The maker's server behind the HTTP layer: the endpoint table, the config in force (swapped
// whole on reload), the rate limiter, the metrics and the access log. Each endpoint parses and
// checks its input, makes one storage call and writes its answer; one that writes answers once
// its write is committed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "board_cache.h"
#include "config.h"
#include "http.h"
#include "metrics.h"
#include "rate_limit.h"
#include "storage/storage.h"
#include "uid_hash.h"

namespace server {

class Service;
// What one endpoint sees: the request, the config in force and the server.
struct Call {
    const Request& request;
    const Config& config;
    const UidHasher& hash;
    Service& service;
};

struct Endpoint {
    const char* path;    // "/savescore.aspx"
    const char* method;  // "POST" or "GET"
    // One of the two: answers at once; or hands its write to the storage and answers through
    // the reply once it is committed. Both throw a Refusal for bad input before anything is
    // written.
    Response (*handle)(Call&) = nullptr;
    void (*write)(Call&, const Reply&) = nullptr;
};
const std::vector<Endpoint>& endpoints();

class Service final : public Handler {
  public:
    // The uid-hash secret comes from the config, else from the database (made on first start).
    // `accessLog` gets one line a request; nullptr logs nothing.
    Service(Storage& storage, Config config, std::FILE* accessLog = stdout);
    // Waits for the answers of the writes still in the storage's hands: they count in metrics.
    ~Service() override;

    void reload(Config config);
    std::shared_ptr<const Config> config() const;

    void handle(const Request& request, const Reply& reply) override;
    size_t maxBodyBytes() const override;
    void completed(const Request& request, const Response& response, int64_t micros) override;

    // Microseconds since 1970 (UTC); tests move the clock.
    int64_t now() const;
    void shiftClock(std::chrono::microseconds by) { shift_ += by.count(); }
    void clearRateLimits() { limiter_.clear(); }

    // The client's address: the peer, or behind a trusted proxy the address it reports.
    std::string clientAddress(const Request& request, const Config& config) const;
    // Nothing when allowed, else the seconds to wait (429).
    std::optional<int> limitSubmission(const std::string& key, const Config& config);
    // Which creative of a format goes next.
    size_t nextCreative(AdFormat format, size_t count, bool random);
    // For a write of `call`: gives `answer` once the write is committed, after `counted` (which
    // counts it in the metrics), or a 500 when it failed.
    Storage::Committed answerWhenCommitted(const Call& call, const Reply& reply, Response answer,
                                           std::function<void()> counted = {});

    Storage& storage;
    Metrics metrics;
    BoardCache board;

  private:
    struct State {
        Config config;
        UidHasher hash;
    };
    std::shared_ptr<const State> state() const;
    std::shared_ptr<const State> make(Config config);

    mutable std::mutex mutex_;
    std::shared_ptr<const State> state_;
    std::string storedSecret_;
    RateLimiter limiter_;
    std::atomic<int64_t> shift_{0};
    std::mutex writingMutex_;
    std::condition_variable written_;
    int writing_ = 0;  // writes handed to the storage, not yet answered
    std::array<std::atomic<uint64_t>, 3> roundRobin_{};
    std::FILE* log_;
};

}  // namespace server

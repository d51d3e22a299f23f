/*
 * Routes each request to its endpoint, answers a write once the storage reports back, and records
 * answers in the metrics and the log. handle() holds one State for the whole call, so a reload()
 * meanwhile swaps in a new one without changing the one in use. Writes in the storage's hands are
 * counted in writing_, and the destructor waits for that count to reach zero because their
 * callbacks still use this object.
 */
#include "service.h"

#include <random>

#include "fields.h"

namespace server {
namespace {

constexpr const char* kSecretName = "uid_hash";
constexpr size_t kSecretBytes = 32;

// Keeps the order of endpoints(), so that an index from endpointIndex() fits the metrics; "other"
// comes last, at the index given for an unmatched path. `path + 1` skips the leading slash.
std::vector<std::string> endpointNames() {
    std::vector<std::string> names;
    for (const Endpoint& e : endpoints())
        names.push_back(e.path + 1);
    names.push_back("other");
    return names;
}

size_t endpointIndex(const std::string& path) {
    const auto& all = endpoints();
    for (size_t i = 0; i < all.size(); ++i)
        if (path == all[i].path) return i;
    return all.size();
}

std::string utcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms.count()));
    return buf;
}

}  // namespace

Service::Service(Storage& s, Config config, std::FILE* accessLog)
    : storage(s), metrics(endpointNames()), log_(accessLog) {
    // Done in the body because make() uses the storage and storedSecret_, which must be
    // initialised by then.
    state_ = make(std::move(config));
}

Service::~Service() {
    std::unique_lock lock(writingMutex_);
    written_.wait(lock, [&] { return writing_ == 0; });
}

// Touches storedSecret_ without taking mutex_, so reloads have to come from one thread, as they do
// from main's signal loop.
std::shared_ptr<const Service::State> Service::make(Config config) {
    std::string secret = config.uidHashSecret;
    if (secret.empty()) {
        // Kept after the first time, so later reloads without a secret in the config do not ask
        // the storage again.
        if (storedSecret_.empty())
            storedSecret_ = storage.secret(kSecretName, randomHex(kSecretBytes));
        secret = storedSecret_;
    }
    return std::make_shared<const State>(State{std::move(config), UidHasher(secret)});
}

void Service::reload(Config config) {
    // Built before the lock is taken: a failure leaves the old state in force, and requests
    // calling state() do not wait for the storage.
    auto next = make(std::move(config));
    std::lock_guard lock(mutex_);
    state_ = std::move(next);
    board.clear();  // its hashes were made under the old secret
}

std::shared_ptr<const Service::State> Service::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::shared_ptr<const Config> Service::config() const {
    auto s = state();
    // Points at the config but shares ownership of the whole State, so it stays valid after a
    // reload.
    return {s, &s->config};
}

size_t Service::maxBodyBytes() const {
    return state()->config.maxBodyBytes;
}

void Service::handle(const Request& request, const Reply& reply) {
    auto s = state();
    bool known = false;
    std::string allowed;
    for (const Endpoint& e : endpoints()) {
        if (request.path != e.path) continue;
        known = true;
        std::string method = request.method == "HEAD" ? "GET" : request.method;
        if (method == e.method) {
            // Refers into `s` and the request, which are only sure to live until handle() returns;
            // a write's callback has to copy what it needs later.
            Call call{request, s->config, s->hash, *this};
            try {
                // Only a Refusal becomes an answer here; other exceptions pass to the caller.
                if (e.write) return e.write(call, reply);
                return reply(e.handle(call));
            } catch (const Refusal& r) {
                return reply(refusal(r.status, r.what()));
            }
        }
        allowed = e.method;
    }
    if (!known) return reply(refusal(404, "no such endpoint"));
    Response r = refusal(405, "use " + allowed);
    r.headers.push_back({"Allow", allowed});
    reply(std::move(r));
}

Storage::Committed Service::answerWhenCommitted(const Call& call, const Reply& reply,
                                                Response answer, std::function<void()> counted) {
    // Counts the write from here until the answer is given, or the write dropped unanswered.
    struct Outstanding {
        // Held through a shared_ptr, so copies of the callback share one count; copying this
        // object itself would run the destructor more often than the constructor.
        explicit Outstanding(Service& s) : service(s) {
            std::lock_guard lock(service.writingMutex_);
            ++service.writing_;
        }
        ~Outstanding() {
            std::lock_guard lock(service.writingMutex_);
            // Notified with the lock held: otherwise the service's destructor could see zero and
            // destroy written_ before this call.
            if (--service.writing_ == 0) service.written_.notify_all();
        }
        Service& service;
    };
    // The request may be gone by then (a server that stopped answered it): keep copies.
    return [outstanding = std::make_shared<Outstanding>(*this),
            what = call.request.method + " " + call.request.path, reply, answer = std::move(answer),
            counted = std::move(counted)](std::exception_ptr failed) mutable {
        if (failed) return reply(serverFailure(what, failed));
        // Counted before the reply, so a client that has its answer finds the write in the metrics
        // already.
        if (counted) counted();
        // Moves the answer out, so the callback can serve one call only.
        reply(std::move(answer));
    };
}

void Service::completed(const Request& request, const Response& response, int64_t micros) {
    size_t index = endpointIndex(request.path);
    metrics.request(index, response.status, micros);
    if (!log_) return;
    const auto& all = endpoints();
    // An unmatched path is logged as "-", not as the client sent it.
    const char* name = index < all.size() ? all[index].path + 1 : "-";
    std::fprintf(log_, "%s %s %d %lldus%s%s\n", utcNow().c_str(), name, response.status,
                 static_cast<long long>(micros), response.logNote.empty() ? "" : " ",
                 response.logNote.c_str());
}

int64_t Service::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           shift_.load();
}

std::string Service::clientAddress(const Request& request, const Config& config) const {
    if (!config.trustForwardedFor || request.forwardedFor.empty()) return request.address;
    // The proxy in front of us appends the peer it saw: the last entry is the one to trust.
    std::string last = request.forwardedFor.substr(request.forwardedFor.rfind(',') + 1);
    // Without a comma, npos + 1 wraps to 0 and the whole header is taken. "a, b" leaves " b",
    // trimmed to "b"; an entry of spaces alone falls back to the peer's address.
    size_t a = last.find_first_not_of(' '), b = last.find_last_not_of(' ');
    return a == std::string::npos ? request.address : last.substr(a, b - a + 1);
}

std::optional<int> Service::limitSubmission(const std::string& key, const Config& config) {
    // The limiter runs on the steady clock, so shiftClock() does not move its window.
    return limiter_.admit(key, config.submissionsPerMinute, RateLimiter::Clock::now());
}

size_t Service::nextCreative(AdFormat format, size_t count, bool random) {
    if (random) {
        thread_local std::mt19937_64 gen{std::random_device{}()};
        // `count` must be at least 1 here and for the remainder below.
        return std::uniform_int_distribution<size_t>(0, count - 1)(gen);
    }
    // One counter per format, shared by all requests: a count of 3 gives 0, 1, 2, 0.
    return roundRobin_[size_t(format)].fetch_add(1) % count;
}

}  // namespace server

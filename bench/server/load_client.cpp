/*
 * Drives HTTP load from two threads, each with its own curl multi handle and its own share of the
 * connections. A finished transfer is recorded and its slot at once sends the next request, until
 * the duration is over; requests still in flight are then allowed to finish. The threads share
 * nothing but the body callback, which must therefore be callable from both at once, and their
 * results are merged after the join.
 */
#include "load_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace serverbench {
namespace {

using Clock = std::chrono::steady_clock;

// The body lives here because curl keeps only a pointer to the POST data, which must stay valid
// until the transfer ends.
struct Slot {
    CURL* easy = nullptr;
    std::string body;
    Clock::time_point started;
};

// The client must not be what limits the rate: a bare handler outruns one thread.
constexpr size_t kClientThreads = 2;

// Anything less than the full size would make curl fail the transfer.
size_t discard(char*, size_t size, size_t n, void*) {
    return size * n;
}

}  // namespace

double LoadResult::percentile(double p) const {
    if (latencies.empty()) return 0;
    std::vector<double> sorted = latencies;
    // With 200 latencies, p = 99 gives index 198, the 199th smallest; p = 100 would give 200 and
    // is clamped to 199. The copy is needed because nth_element reorders its input.
    size_t k = std::min(sorted.size() - 1, size_t(p / 100 * double(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + long(k), sorted.end());
    return sorted[k];
}

namespace {

// Request numbers run first, first + step and so on: with two threads one sends 0, 2, 4 and the
// other 1, 3, 5, so no number is used twice.
LoadResult driveOne(const std::string& url, int connections, std::chrono::duration<double> duration,
                    const std::function<std::string(size_t)>& body, long expectedStatus,
                    size_t first, size_t step) {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(connections));
    // Sized once and never resized, since each curl handle stores a pointer to its slot.
    std::vector<Slot> slots(static_cast<size_t>(connections));
    size_t next = first;
    auto start = [&](Slot& s) {
        s.body = body(next);
        next += step;
        curl_easy_setopt(s.easy, CURLOPT_URL, url.c_str());
        if (s.body.empty()) {
            curl_easy_setopt(s.easy, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(s.easy, CURLOPT_POSTFIELDS, s.body.c_str());
            curl_easy_setopt(s.easy, CURLOPT_POSTFIELDSIZE, long(s.body.size()));
        }
        s.started = Clock::now();
        curl_multi_add_handle(multi, s.easy);
    };
    for (Slot& s : slots) {
        s.easy = curl_easy_init();
        curl_easy_setopt(s.easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
        curl_easy_setopt(s.easy, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(s.easy, CURLOPT_NOSIGNAL, 1L);  // no sigaction around every transfer
        start(s);
    }
    LoadResult result;
    auto began = Clock::now();
    auto until = began + duration;
    int running = 0;
    bool stopping = false;
    do {
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Slot* s = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&s));
            long status = 0;
            curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            auto now = Clock::now();
            ++result.requests;
            if (m->data.result != CURLE_OK || status != expectedStatus) ++result.failures;
            result.latencies.push_back(
                std::chrono::duration<double, std::milli>(now - s->started).count());
            // The handle must leave the multi before it can be added again. This also invalidates
            // the message m, so everything needed from it is read above.
            curl_multi_remove_handle(multi, s->easy);
            if (now < until)
                start(*s);
            else
                stopping = true;
        }
        if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    } while (running || (!stopping && Clock::now() < until));
    result.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    for (Slot& s : slots)
        curl_easy_cleanup(s.easy);
    curl_multi_cleanup(multi);
    return result;
}

}  // namespace

LoadResult drive(const std::string& url, int connections, std::chrono::duration<double> duration,
                 const std::function<std::string(size_t)>& body, long expectedStatus) {
    // Done before the threads exist, because global set-up is not thread-safe in every curl build.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<LoadResult> parts(kClientThreads);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kClientThreads; ++t)
        threads.emplace_back([&, t] {
            // The division drops a remainder: 64 connections become 32 a thread, and so do 65.
            parts[t] = driveOne(url, connections / int(kClientThreads), duration, body,
                                expectedStatus, t, kClientThreads);
        });
    for (auto& t : threads)
        t.join();
    LoadResult all;
    for (LoadResult& p : parts) {
        all.requests += p.requests;
        all.failures += p.failures;
        // The threads ran side by side, so the longest time counts; adding the times would halve
        // the rate.
        all.seconds = std::max(all.seconds, p.seconds);
        all.latencies.insert(all.latencies.end(), p.latencies.begin(), p.latencies.end());
    }
    return all;
}

}  // namespace serverbench

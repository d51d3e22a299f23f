/*
 * Counts requests, latencies and ad events in atomics and renders them as Prometheus text.
 * request() and adEvent() add to the counters and text() reads them without a lock, so one scrape
 * can mix values from slightly different moments. The constructor fixes the set of endpoints and
 * needs at least one name, since request() folds an index out of range into the last slot. Status
 * and ad series still at zero are left out, as is the histogram of an endpoint without requests.
 */
#include "metrics.h"

#include <cstdio>
#include <sstream>

#include "config.h"

namespace server {

// names_ is declared before endpoints_ and so is filled first, which lets its size be used here.
// The vector is built at its final size because atomics can be neither copied nor moved.
Metrics::Metrics(std::vector<std::string> endpoints)
    : names_(std::move(endpoints)), endpoints_(names_.size()) {}

void Metrics::request(size_t endpoint, int status, int64_t micros) {
    if (endpoint >= endpoints_.size()) endpoint = endpoints_.size() - 1;
    PerEndpoint& e = endpoints_[endpoint];
    // A status outside 100 to 599 has no slot; such a request still counts in the latency
    // histogram.
    if (status >= kMinStatus && status <= kMaxStatus)
        e.statuses[status - kMinStatus].fetch_add(1, std::memory_order_relaxed);
    double seconds = double(micros) / 1e6;
    size_t b = 0;
    // Upper bounds are inclusive. 3000 micros is 0.003 s, which passes 0.0005, 0.001 and 0.0025
    // and stops at index 3 (0.005); anything above 2.5 s ends at index 12, the +Inf bucket.
    while (b < kBuckets.size() && seconds > kBuckets[b])
        ++b;
    e.buckets[b].fetch_add(1, std::memory_order_relaxed);
    e.count.fetch_add(1, std::memory_order_relaxed);
    e.sumMicros.fetch_add(uint64_t(micros), std::memory_order_relaxed);
}

void Metrics::adEvent(const std::string& event, int network, const std::string& format) {
    // An unknown format, network or event is dropped, so reported text never creates a new label
    // value and the array indexes stay in range.
    auto f = adFormatNamed(format);
    if (!f || (network != 1 && network != 3)) return;
    for (size_t i = 0; i < kAdEvents.size(); ++i)
        if (event == kAdEvents[i])
            adEvents_[i][network == 1 ? 0 : 1][size_t(*f)].fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::text(int64_t records) const {
    std::ostringstream out;
    out << "# HELP plimbo_http_requests_total Requests answered, by endpoint and status.\n"
           "# TYPE plimbo_http_requests_total counter\n";
    for (size_t i = 0; i < names_.size(); ++i)
        for (int s = kMinStatus; s <= kMaxStatus; ++s)
            if (uint64_t n = endpoints_[i].statuses[s - kMinStatus].load())
                out << "plimbo_http_requests_total{endpoint=\"" << names_[i] << "\",status=\"" << s
                    << "\"} " << n << "\n";
    out << "# HELP plimbo_http_request_duration_seconds Time from the request's arrival to its "
           "answer.\n"
           "# TYPE plimbo_http_request_duration_seconds histogram\n";
    for (size_t i = 0; i < names_.size(); ++i) {
        const PerEndpoint& e = endpoints_[i];
        if (!e.count.load()) continue;
        uint64_t cumulative = 0;
        const std::string label = "endpoint=\"" + names_[i] + "\"";
        // Each bucket is stored on its own and summed here, as Prometheus expects cumulative ones:
        // 2 in the first and 3 in the second print as 2 and 5. The loop runs one past the bounds
        // to reach +Inf.
        for (size_t b = 0; b <= kBuckets.size(); ++b) {
            cumulative += e.buckets[b].load();
            char le[32];
            if (b < kBuckets.size())
                std::snprintf(le, sizeof le, "%g", kBuckets[b]);
            else
                std::snprintf(le, sizeof le, "+Inf");
            out << "plimbo_http_request_duration_seconds_bucket{" << label << ",le=\"" << le
                << "\"} " << cumulative << "\n";
        }
        char sum[32];
        std::snprintf(sum, sizeof sum, "%.6f", double(e.sumMicros.load()) / 1e6);
        out << "plimbo_http_request_duration_seconds_sum{" << label << "} " << sum << "\n"
            << "plimbo_http_request_duration_seconds_count{" << label << "} " << e.count.load()
            << "\n";
    }
    out << "# HELP plimbo_records Leaderboard records in the database.\n"
           "# TYPE plimbo_records gauge\n"
           "plimbo_records "
        << records << "\n"
        << "# HELP plimbo_records_saved_total Submissions this server stored.\n"
           "# TYPE plimbo_records_saved_total counter\n"
           "plimbo_records_saved_total "
        << saved_.load() << "\n"
        << "# HELP plimbo_events_stored_total Analytics events this server stored.\n"
           "# TYPE plimbo_events_stored_total counter\n"
           "plimbo_events_stored_total "
        << events_.load() << "\n"
        << "# HELP plimbo_ad_events_total Ad events reported by the game.\n"
           "# TYPE plimbo_ad_events_total counter\n";
    // Index 0 is network 1 and index 1 is network 3, the reverse of the mapping in adEvent().
    for (size_t i = 0; i < kAdEvents.size(); ++i)
        for (int n = 0; n < 2; ++n)
            for (size_t f = 0; f < 3; ++f)
                if (uint64_t v = adEvents_[i][n][f].load())
                    out << "plimbo_ad_events_total{event=\"" << kAdEvents[i] << "\",network=\""
                        << (n ? 3 : 1) << "\",format=\"" << kAdFormatNames[f] << "\"} " << v
                        << "\n";
    return out.str();
}

}  // namespace server

#pragma once
// A load client of our own on libcurl's multi interface: N connections kept busy on two
// threads, each sending the next request as soon as its answer is in.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace serverbench {

struct LoadResult {
    size_t requests = 0, failures = 0;  // failures: no answer, or not the expected status
    double seconds = 0;
    std::vector<double> latencies;  // milliseconds
    double rate() const { return seconds > 0 ? double(requests) / seconds : 0; }
    double percentile(double p) const;
};

// `body(i)` is the form body of the i-th request (empty: a GET).
LoadResult drive(const std::string& url, int connections, std::chrono::duration<double> duration,
                 const std::function<std::string(size_t)>& body, long expectedStatus = 200);

}  // namespace serverbench

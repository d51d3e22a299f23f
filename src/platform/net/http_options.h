#pragma once
// How the HTTP client treats every request. The defaults suit the game's small form posts and
// text downloads over a phone-grade connection.

#include <cstddef>
#include <string>

namespace engine {

struct HttpOptions {
    // Seconds to get a connection (DNS, TCP and TLS handshakes included): http.connectTimeout.
    double connectTimeout = 5;
    // Seconds for the whole transfer, connecting included: http.totalTimeout.
    double totalTimeout = 20;
    // A transfer slower than lowSpeedBytes per second for lowSpeedSeconds in a row is given up,
    // so a stalled server does not hold a request for the whole total time-out. The speed counts
    // bytes sent and received, averaged over the last few seconds. 0 in either turns it off.
    long lowSpeedBytes = 1;
    long lowSpeedSeconds = 10;
    // A response body larger than this is an error rather than a way to fill memory.
    size_t maxResponseBytes = size_t(32) << 20;
    std::string userAgent = "Plimbo/0.1";
};

// The options with every value that makes no sense (a time-out outside 0.1 ... 3600 s, which
// curl would take as "wait forever" or as a millisecond; a negative speed) replaced by its
// default, each with a warning naming the setting.
HttpOptions checkedOptions(HttpOptions options);

}  // namespace engine

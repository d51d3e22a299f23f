/*
 * Turns the facts of one finished transfer into the single line of text the game reads as its
 * error, or into an empty string for success. transferError() first settles the codes that need
 * more than the code itself, such as the status, the system errno or the timings. Other codes are
 * looked up in kKnown, and one that is not listed there falls back to curl's own words.
 */
#include "platform/net/transfer_error.h"

#include <cerrno>
#include <sstream>

namespace engine::detail {
namespace {

struct Known {
    CURLcode code;
    const char* text;
    bool withCurlText;  // curl's own words add the host, certificate or scheme
};

constexpr Known kKnown[] = {
    {.code = CURLE_COULDNT_RESOLVE_HOST,
     .text = "could not resolve the host name",
     .withCurlText = true},
    {.code = CURLE_GOT_NOTHING,
     .text = "the server closed the connection without answering",
     .withCurlText = false},
    {.code = CURLE_PEER_FAILED_VERIFICATION,
     .text = "TLS certificate not trusted",
     .withCurlText = true},
    {.code = CURLE_SSL_CONNECT_ERROR, .text = "TLS handshake failed", .withCurlText = true},
    {.code = CURLE_TOO_MANY_REDIRECTS, .text = "too many redirects", .withCurlText = false},
    {.code = CURLE_UNSUPPORTED_PROTOCOL,
     .text = "redirected to a scheme other than http or https",
     .withCurlText = true},
    {.code = CURLE_RECV_ERROR, .text = "connection lost while receiving", .withCurlText = true},
    {.code = CURLE_SEND_ERROR, .text = "connection lost while sending", .withCurlText = true},
};

// A stream prints 20.0 as "20", where std::to_string would give "20.000000".
std::string seconds(double s) {
    std::ostringstream os;
    os << s << " s";
    return os.str();
}

std::string mebibytes(size_t bytes) {
    std::ostringstream os;
    os << double(bytes) / double(1 << 20) << " MiB";
    return os.str();
}

std::string timedOut(const TransferFacts& f, const HttpOptions& o) {
    // curl words a low-speed abort this way since its first versions.
    if (f.curlText.find("too slow") != std::string_view::npos)
        return "transfer too slow: under " + std::to_string(o.lowSpeedBytes) + " byte/s for " +
               seconds(double(o.lowSpeedSeconds));
    // One curl code covers both time-outs, so the elapsed time tells them apart. With limits of 5
    // s and 20 s, a transfer still unconnected at 5 s is below 19 s and blames the connection; one
    // that ends at 20 s blames the total.
    if (!f.connected && f.elapsed < o.totalTimeout * 0.95)
        return "could not connect within " + seconds(o.connectTimeout);
    return "timed out after " + seconds(o.totalTimeout);
}

}  // namespace

std::string transferError(const TransferFacts& f, const HttpOptions& o) {
    const std::string curlText(f.curlText);
    switch (f.code) {
        case CURLE_OK:
            // Comes before the status test, which would take a refused redirect, a 302 say, for a
            // success because it is below 400.
            if (!f.redirectRefused.empty())
                return "HTTP " + std::to_string(f.status) + ": " + f.redirectRefused;
            if (f.status < 400) return {};
            return "HTTP " + std::to_string(f.status) +
                   (f.reason.empty() ? "" : " " + std::string(f.reason));
        case CURLE_COULDNT_CONNECT:
            if (f.osErrno == ECONNREFUSED) return "connection refused";
            if (f.osErrno == ENETUNREACH || f.osErrno == EHOSTUNREACH) return "host unreachable";
            return "could not connect: " + curlText;
        case CURLE_OPERATION_TIMEDOUT:
            return timedOut(f, o);
        case CURLE_WRITE_ERROR:
            // A write error without tooBig leaves the switch, finds no entry in kKnown and ends as
            // curl's text.
            if (f.tooBig) return "response larger than " + mebibytes(o.maxResponseBytes);
            break;
        default:
            break;
    }
    for (const auto& k : kKnown)
        if (k.code == f.code)
            return k.withCurlText ? std::string(k.text) + ": " + curlText : k.text;
    return curlText;
}

}  // namespace engine::detail

/*
 * Looks for faults in a URL in two stages, each returning a message or an empty string.
 * schemeProblem() reads only the start of the text and needs nothing from libcurl; parseProblem()
 * has curl parse the whole URL.
 */
#include "platform/net/url_check.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace engine::detail {
namespace {

// The scheme as RFC 3986 spells it, lower-cased; empty when the text does not start with one.
std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == 0 || colon == std::string::npos) return {};
    std::string s;
    for (size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        s += char(std::tolower(c));
    }
    return s;
}

}  // namespace

std::string schemeProblem(const std::string& url) {
    const std::string scheme = schemeOf(url);
    // "host:8080/path" names a port, not a scheme.
    const bool portAfterColon = !scheme.empty() && url.size() > scheme.size() + 1 &&
                                std::isdigit(static_cast<unsigned char>(url[scheme.size() + 1]));
    // In "localhost:8080/a" the scheme reads as "localhost", and the digit after the colon gives
    // the port away. A bare "http:" has nothing after the colon and passes this stage.
    if (scheme.empty() || portAfterColon)
        return "malformed URL: it does not start with http:// or https://";
    if (scheme != "http" && scheme != "https")
        return "only http and https URLs are allowed, not " + scheme + ":";
    return {};
}

std::string parseProblem(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u) return "cannot check the URL (out of memory?)";
    if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK)
        return std::string("malformed URL: ") + curl_url_strerror(rc);
    return {};
}

}  // namespace engine::detail

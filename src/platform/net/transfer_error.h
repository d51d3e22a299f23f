#pragma once
// The text a finished transfer leaves on its handle. Private to the net module.

#include <curl/curl.h>

#include <string>
#include <string_view>

#include "platform/net/http_options.h"

namespace engine::detail {

// What curl reported about one finished transfer.
struct TransferFacts {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string_view reason;    // the status line's phrase: "Not Found"
    std::string_view curlText;  // curl's error buffer, or its text for the code
    long osErrno = 0;
    double elapsed = 0;  // seconds
    bool connected = false;
    bool tooBig = false;          // the body went over options.maxResponseBytes
    std::string redirectRefused;  // why a redirect answer was not followed
};

// Empty when the transfer worked and the status is below 400.
std::string transferError(const TransferFacts& f, const HttpOptions& options);

}  // namespace engine::detail

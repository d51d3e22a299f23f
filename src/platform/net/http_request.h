#pragma once
// One HTTP request as the game sees it: a handle that the main loop polls. Its state changes
// only in HttpClient::poll(), on the main thread, so a frame never sees it half-finished.

#include <string>
#include <utility>

namespace engine {

class HttpRequest {
  public:
    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }

    // The transfer has ended, with or without an error.
    bool done() const { return done_; }
    // Done, and neither the transfer nor the HTTP status (400 and up) reported an error.
    bool ok() const { return done_ && error_.empty(); }
    // Empty unless done and failed: "connection refused", "timed out after 20 s", "HTTP 404
    // Not Found", ...
    const std::string& error() const { return error_; }
    // The whole response body; also kept when the server answered with an error status.
    const std::string& text() const { return text_; }
    // The HTTP status of the final response; 0 when no response arrived.
    long status() const { return status_; }

  private:
    friend class HttpClient;
    HttpRequest(std::string method, std::string url)
        : method_(std::move(method)), url_(std::move(url)) {}

    std::string method_;
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::string text_;
    long status_ = 0;
};

}  // namespace engine

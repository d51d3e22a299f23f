#pragma once
// One request and its answer as the endpoints see them: the body is read whole (it is small,
// the server refuses anything over its limit) before a handler runs.

#include <string>
#include <utility>
#include <vector>

namespace server {

struct Request {
    std::string method, path, body;
    std::string contentType;
    std::string address;       // the peer's address
    std::string forwardedFor;  // X-Forwarded-For, used only when the config trusts it
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string logNote;  // extra access-log text (a short uid hash), never a raw uid
};

inline Response refusal(int status, std::string line) {
    return {.status = status,
            .body = std::move(line),
            .contentType = "text/plain; charset=utf-8",
            .headers = {},
            .logNote = {}};
}

// What the HTTP layer serves.
class Handler {
  public:
    virtual ~Handler() = default;
    virtual Response handle(const Request& request) = 0;
    virtual size_t maxBodyBytes() const = 0;
    // After the answer went out (or the client left): for the access log and the metrics.
    virtual void completed(const Request& request, const Response& response, int64_t micros) = 0;
};

}  // namespace server

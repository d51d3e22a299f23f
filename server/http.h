#pragma once
// One request and its answer as the endpoints see them: the body is read whole (it is small,
// the server refuses anything over its limit) before a handler runs.

#include <exception>
#include <functional>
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

// Gives a request its answer, from any thread. Only the first answer counts.
using Reply = std::function<void(Response)>;

// The 500 of a request whose handling failed (`what`: "POST /savescore.aspx"); the reason
// goes to stderr, not to the client.
Response serverFailure(const std::string& what, std::exception_ptr error);

// What the HTTP layer serves.
class Handler {
  public:
    virtual ~Handler() = default;
    // Answers through `reply`, before returning or later from another thread (once a write is
    // committed): the request thread serves other connections meanwhile.
    virtual void handle(const Request& request, const Reply& reply) = 0;
    virtual size_t maxBodyBytes() const = 0;
    // After the answer went out (or the client left): for the access log and the metrics.
    virtual void completed(const Request& request, const Response& response, int64_t micros) = 0;
};

}  // namespace server

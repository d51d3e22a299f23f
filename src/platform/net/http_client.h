#pragma once
// The game's HTTP client. Transfers run on one worker thread; the game gets handles that change
// only in poll(), which the engine calls at the start of every frame. Nothing here waits on the
// network: get, postForm and poll return at once, and destroying the client drops what is still
// running.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/form_encoding.h"
#include "platform/net/http_done.h"
#include "platform/net/http_options.h"
#include "platform/net/http_request.h"

namespace engine {

class Engine;
namespace detail {
class HttpWorker;
struct HttpOutcome;
}  // namespace detail

class HttpClient {
  public:
    // With an engine, every request and outcome is recorded in its diagnostics.
    explicit HttpClient(HttpOptions options = {}, Engine* engine = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string url);
    // The fields go out form-encoded, in this order.
    std::shared_ptr<HttpRequest> postForm(std::string url, FormFields fields);
    // A body of another type: "application/x-ndjson" lines, say.
    std::shared_ptr<HttpRequest> post(std::string url, std::string body, std::string contentType);

    // Hands finished transfers to their handles. Main thread, once per frame.
    void poll();

    // Requests sent and not yet handed over by poll().
    size_t pending() const { return pending_.size(); }
    const HttpOptions& options() const { return options_; }
    // The worker has loaded and set up libcurl (on its own thread, after the client is made;
    // requests wait for it). For measures of the game's own memory that must not count it.
    bool started() const;

  private:
    std::shared_ptr<HttpRequest> send(const char* method, std::string url, std::string body,
                                      std::string contentType = {});
    void deliver(detail::HttpOutcome& outcome);

    HttpOptions options_;
    Engine* engine_;
    std::unique_ptr<detail::HttpWorker> worker_;
    std::unordered_map<uint64_t, std::shared_ptr<HttpRequest>> pending_;
    std::vector<detail::HttpOutcome> refused_;  // failed before any transfer; out in poll()
    uint64_t nextId_ = 1;
};

// Creates the engine's HTTP client, provides it as a service and polls it first in every frame.
void attachHttp(Engine& engine, HttpOptions options = {});

}  // namespace engine

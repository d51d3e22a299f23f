#pragma once
// libmicrohttpd with its own pool of threads on epoll. Reads each request's body up to the
// handler's limit (413 beyond it), calls the handler, sends the answer. stop() lets the
// requests in flight finish first.

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "http.h"

struct MHD_Daemon;

namespace server {

struct ListenAddress {
    std::string host = "127.0.0.1";
    int port = 8077;
};
// "HOST:PORT", "[V6]:PORT"; nothing when it is not one.
std::optional<ListenAddress> parseListen(const std::string& text);

class HttpServer {
  public:
    // Throws with the reason when the address cannot be bound.
    HttpServer(Handler& handler, const ListenAddress& address, int threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const { return port_; }
    // Stops taking connections, waits up to `grace` for the requests in flight, then closes.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(30));

    // Called by libmicrohttpd's threads.
    struct Exchange;
    Handler& handler() { return handler_; }
    std::atomic<int> inFlight{0};

  private:
    Handler& handler_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
};

}  // namespace server

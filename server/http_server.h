#pragma once
// libmicrohttpd with its own pool of threads on epoll. Reads each request's body up to the
// handler's limit (413 beyond it), calls the handler, sends the answer. A request whose answer
// comes later (after its write is committed) has its connection suspended meanwhile, so its
// thread serves the other connections. stop() lets the requests in flight finish first.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

#include "http.h"

struct MHD_Daemon;
struct MHD_Connection;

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
    struct Answer;
    Handler& handler() { return handler_; }
    std::atomic<int> inFlight{0};
    // Suspends the connection until its answer is in; false when it is in already (or the
    // server is stopping, and the answer is a 503).
    bool awaitAnswer(const std::shared_ptr<Answer>& answer, MHD_Connection* connection);
    void answered(const std::shared_ptr<Answer>& answer);

  private:
    // Gives every suspended connection a 503: libmicrohttpd cannot stop with one suspended.
    void answerWaiting();
    void waitForRequestsInFlight(std::chrono::milliseconds longest);

    Handler& handler_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
    std::mutex waitingMutex_;
    std::unordered_set<std::shared_ptr<Answer>> waiting_;
    bool stopping_ = false;
};

}  // namespace server

#pragma once
// Servers on 127.0.0.1 for the HTTP client's tests: a well-behaved one (cpp-httplib) that keeps
// what it received, raw-socket ones that misbehave, and a TLS one whose certificate nobody
// trusts.

#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct Received {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
};

// GET /hello -> "hello"; GET /text?size=N -> N bytes of a known pattern; GET /status?code=N ->
// that status with body "status N"; POST /form -> "thanks"; GET or POST
// /redirect?code=N&to=URL -> status N with Location URL; GET /loop -> 302 to itself. Every
// request is kept.
class LocalServer {
  public:
    LocalServer();
    ~LocalServer();
    std::string url(const std::string& path) const;
    // The same server by another name: http://localhost:PORT/path.
    std::string urlByName(const std::string& path) const;
    std::vector<Received> received() const;

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

// The text /text?size=N serves.
std::string patternText(size_t size);

// Listens on 127.0.0.1 and runs session on a thread of its own for each connection it accepts.
// A session returns when stopping becomes true (the server's destructor).
class RawServer {
  public:
    using Session = std::function<void(int fd, const std::atomic<bool>& stopping)>;
    explicit RawServer(Session session);
    ~RawServer();
    std::string url(const std::string& path) const;

  private:
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::thread> sessions_;  // touched by thread_ only, until it is joined
};

// Sessions.
void neverAnswer(int fd, const std::atomic<bool>& stopping);
void oneBytePerSecond(int fd, const std::atomic<bool>& stopping);
void headersThenSilence(int fd, const std::atomic<bool>& stopping);

// A listener whose accept queue is full, so that new connections hang in the handshake.
class FullBacklog {
  public:
    FullBacklog();
    ~FullBacklog();
    std::string url(const std::string& path) const;

  private:
    int listenFd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// HTTPS with a freshly made self-signed certificate.
class UntrustedTlsServer {
  public:
    UntrustedTlsServer();
    ~UntrustedTlsServer();
    std::string url(const std::string& path) const;

  private:
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

}  // namespace nettest

#pragma once
// Servers on 127.0.0.1 that misbehave, for the HTTP client's failures: raw-socket ones that
// stall or trickle, a listener whose queue is full, and a TLS one whose certificate nobody trusts.
// The well-behaved server is support::HttpServer (http_server.h).

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace support {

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

}  // namespace support

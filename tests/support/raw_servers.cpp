/*
 * Opens loopback servers that fail in chosen ways: sessions that stall or trickle, a listener with
 * a stuffed queue, and a TLS server that signs its own certificate. RawServer polls for
 * connections on one thread and gives each its own thread, which runs the session and then closes
 * the socket. One atomic flag ends it: the destructor sets it, the loops notice it within one
 * short poll or sleep, and the accepting thread joins the sessions before it is joined itself.
 */
#include "support/raw_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace support {
namespace {

using namespace std::chrono_literals;

std::string base(const char* scheme, int port, const std::string& path) {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
}

// A socket bound to 127.0.0.1 on a free port; returns the fd and sets port.
int boundSocket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // sin_port is still 0, so bind() picks a free port and getsockname() writes the choice back
    // into a.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("bind() to 127.0.0.1 failed");
    port = ntohs(a.sin_port);
    return fd;
}

template <class Server>
void waitRunning(Server& s) {
    for (int i = 0; i < 500 && !s.is_running(); ++i)
        std::this_thread::sleep_for(2ms);
    if (!s.is_running()) throw std::runtime_error("test server did not start");
}

// Reads for up to seconds or until the peer has sent a full request head.
void readRequestHead(int fd, const std::atomic<bool>& stopping, double seconds) {
    std::string got;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping && std::chrono::steady_clock::now() < until &&
           got.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // The 20 ms limit bounds how long a set stopping flag goes unnoticed. A timeout just goes
        // round again.
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // 0 means the peer has closed and a negative value is an error; neither will bring more of
        // the head.
        if (n <= 0) return;
        got.append(buf, size_t(n));
    }
}

// Sleeps in small steps so that a stopping server does not wait a whole second.
bool sleepUnlessStopping(const std::atomic<bool>& stopping, std::chrono::milliseconds d) {
    auto until = std::chrono::steady_clock::now() + d;
    while (!stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    return !stopping;
}

}  // namespace

RawServer::RawServer(Session session) {
    listenFd_ = boundSocket(port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen() failed");
    // The thread's lambda owns the session, and the connection threads only refer to it. That
    // holds because they are joined below, before the lambda ends.
    thread_ = std::thread([this, session = std::move(session)] {
        while (!stopping_) {
            pollfd p{listenFd_, POLLIN, 0};
            // accept() alone could block forever with no client, and the destructor would then
            // wait for this thread without end.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            sessions_.emplace_back([this, fd, &session] {
                session(fd, stopping_);
                ::close(fd);
            });
        }
        for (auto& t : sessions_)
            t.join();
    });
}

RawServer::~RawServer() {
    // The order matters: the flag lets the thread finish, the join waits for it and its sessions,
    // and only then is the socket it polls closed.
    stopping_ = true;
    thread_.join();
    ::close(listenFd_);
}

std::string RawServer::url(const std::string& path) const {
    return base("http", port_, path);
}

void neverAnswer(int fd, const std::atomic<bool>& stopping) {
    // Returns early if the client leaves, but the loop below still keeps the connection open,
    // without a byte sent, until the server stops.
    readRequestHead(fd, stopping, 3600);
    while (sleepUnlessStopping(stopping, 100ms)) {
    }
}

void oneBytePerSecond(int fd, const std::atomic<bool>& stopping) {
    readRequestHead(fd, stopping, 5);
    // Promises 1000 bytes, which at one a second would take over 16 minutes. The client is never
    // left in silence for much more than a second, so a limit on the total time is what ends it.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // MSG_NOSIGNAL turns a write to a closed connection into an error, which ends the session,
    // instead of a SIGPIPE that would kill the test process.
    while (sleepUnlessStopping(stopping, 1000ms))
        if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1) return;
}

void headersThenSilence(int fd, const std::atomic<bool>& stopping) {
    readRequestHead(fd, stopping, 5);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    while (sleepUnlessStopping(stopping, 100ms)) {
    }
}

FullBacklog::FullBacklog() {
    listenFd_ = boundSocket(port_);
    // Linux still queues a connection with a backlog of 0, which is why several fillers follow.
    if (::listen(listenFd_, 0) != 0) throw std::runtime_error("listen() failed");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port_));
    // Connections that are never accepted fill the queue; later handshakes get no answer.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect() that finds the queue full would otherwise hang here,
        // just as the tested client is meant to.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers_.push_back(fd);
    }
    // Gives the handshakes that still fit time to complete, so the queue is full when the
    // constructor returns.
    std::this_thread::sleep_for(50ms);
}

FullBacklog::~FullBacklog() {
    for (int fd : fillers_)
        ::close(fd);
    ::close(listenFd_);
}

std::string FullBacklog::url(const std::string& path) const {
    return base("http", port_, path);
}

UntrustedTlsServer::UntrustedTlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name and the certificate's own key signs it, so no chain
    // leads to a root the client knows.
    X509_set_issuer_name(cert, name);
    // The signature covers the fields set above, so signing comes last.
    X509_sign(cert, key, EVP_sha256());
    server_ = std::make_unique<httplib::SSLServer>(cert, key);  // takes its own references
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!server_->is_valid()) throw std::runtime_error("TLS test server is not valid");
    server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    waitRunning(*server_);
}

UntrustedTlsServer::~UntrustedTlsServer() {
    // listen_after_bind() returns only once the server is stopped, so stop() has to come before
    // the join.
    server_->stop();
    thread_.join();
}

std::string UntrustedTlsServer::url(const std::string& path) const {
    return base("https", port_, path);
}

}  // namespace support

/*
 * Runs a small HTTP server on its own thread and records each post to the score page while
 * answering it with one fixed status and text. The constructor returns only once the server is
 * running, so base() can be used at once. The handler and received() share the list of requests
 * under one mutex.
 */
#include "test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace shoptest {

ScoreServer::ScoreServer(int status, std::string answer) {
    server_.set_keep_alive_max_count(1);  // one request a connection: stopping waits for nobody
    server_.Post("/savescore.aspx", [this, status, answer](const httplib::Request& req,
                                                           httplib::Response& res) {
        {
            // The handler runs on the server's threads while the test reads the list, so both
            // sides take the lock.
            std::lock_guard lock(mutex_);
            received_.push_back({req.path, req.get_header_value("Content-Type"), req.body});
        }
        res.status = status;
        res.set_content(answer, "text/plain");
    });
    // Binding comes before the thread starts, so the port is known and base() does not depend on
    // the thread's progress.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: no port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits in steps of 2 ms, 500 times at most, which is about one second.
    for (int i = 0; i < 500 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!server_.is_running()) throw std::runtime_error("test server did not start");
}

ScoreServer::~ScoreServer() {
    // stop() makes the listening call return; without it join() would wait forever.
    server_.stop();
    thread_.join();
}

std::string ScoreServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<Received> ScoreServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string closedServer() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays 0, which lets the system pick a free one; getsockname then reads back which
    // it was.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no free port on 127.0.0.1");
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
}

}  // namespace shoptest

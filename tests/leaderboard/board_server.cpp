/*
 * Answers the board's request from a thread of its own, so the test can run frames meanwhile. The
 * handler and the test share held_ and bodies_, both guarded by mutex_.
 */
#include "board_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace boardtest {

BoardServer::BoardServer(std::string answer, int status, bool held) : held_(held) {
    // One request per connection, so no idle kept-alive connection delays stop().
    server_.set_keep_alive_max_count(1);
    server_.Post("/getscore.aspx", [this, answer = std::move(answer), status](
                                       const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        // Stored before the wait, so a test can see the request while its answer is held.
        bodies_.push_back(req.body);
        // Bounded, so that a test that forgets to release still ends.
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return !held_; });
        res.status = status;
        res.set_content(answer, "text/plain");
    });
    // Binding comes before the thread starts, so port_ is settled when base() is called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("board server: no port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!server_.is_running()) throw std::runtime_error("board server did not start");
}

BoardServer::~BoardServer() {
    // A handler still waiting would otherwise keep the shutdown back for up to 30 seconds.
    release();
    server_.stop();
    thread_.join();
}

std::string BoardServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void BoardServer::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    released_.notify_all();
}

std::vector<std::string> BoardServer::bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
}

std::string nobodyListening() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one and getsockname() reads it back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
              ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) throw std::runtime_error("no free port on 127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
}

}  // namespace boardtest

/*
 * Runs an httplib server on a background thread and answers its requests from a table keyed by
 * method and path. One catch-all handler records each request, waits while answers are held back,
 * then copies the route out and calls it with the mutex free. The test's thread and the server's
 * threads share the table, the record and the held flag, all under that one mutex. The port is set
 * before the server thread starts and does not change, so it is read without the lock.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace support {

std::string Request::param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? "" : it->second;
}

struct HttpServer::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Route> routes;
    std::vector<Request> received;
    bool held = false;
    std::condition_variable released;

    void serve(const httplib::Request& req, httplib::Response& res) {
        Request r{req.method, req.path, {}, req.get_header_value("Content-Type"), req.body};
        // emplace leaves an existing key alone, so of a field sent twice, as in a=1&a=2, the first
        // value is kept.
        for (auto& [k, v] : req.params)
            r.params.emplace(k, v);
        Route route;
        {
            std::unique_lock lock(mutex);
            // Recorded before the wait, so a test can see the request while its answer is still
            // held.
            received.push_back(r);
            // The wait gives up the mutex, so route(), received() and release() work meanwhile.
            // The lookup comes after it, so a route set during the hold is the one used.
            released.wait(lock, [this] { return !held; });
            if (auto it = routes.find({req.method, req.path}); it != routes.end())
                route = it->second;
        }
        // Runs on a copy and outside the lock, so a route may itself call route() or received()
        // without a deadlock.
        Reply reply = route ? route(r) : Reply{404, "no route for " + req.method + " " + req.path};
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        res.set_content(reply.body, reply.contentType.c_str());
    }
};

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {
    auto& s = impl_->server;
    s.set_keep_alive_timeout(1);  // a stopping server waits no longer for idle clients
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        impl_->serve(req, res);
    };
    // The pattern matches every path, and the choice is left to the table. A method not registered
    // here, such as PATCH, never reaches serve() and is not recorded.
    s.Get(".*", serve);
    s.Post(".*", serve);
    s.Put(".*", serve);
    s.Delete(".*", serve);
    impl_->port = s.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("test server: no port on 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // Waits up to about a second (500 steps of 2 ms), because stop() acts only on a server that is
    // already running.
    for (int i = 0; i < 500 && !s.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!s.is_running()) throw std::runtime_error("test server did not start");
}

HttpServer::~HttpServer() {
    release();  // a held answer would keep the server from stopping
    impl_->server.stop();
    impl_->thread.join();
}

void HttpServer::route(const std::string& method, const std::string& path, Route route) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{method, path}] = std::move(route);
}

void HttpServer::answer(const std::string& method, const std::string& path, int status,
                        std::string body) {
    route(method, path, [status, body = std::move(body)](const Request&) {
        return Reply{status, body};
    });
}

void HttpServer::hold() {
    std::lock_guard lock(impl_->mutex);
    impl_->held = true;
}

void HttpServer::release() {
    {
        // Changed under the mutex, so a request between its check of held and its sleep cannot
        // miss the wake-up.
        std::lock_guard lock(impl_->mutex);
        impl_->held = false;
    }
    impl_->released.notify_all();
}

int HttpServer::port() const {
    return impl_->port;
}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

std::string HttpServer::base() const {
    return url("/");
}

std::string HttpServer::urlByName(const std::string& path) const {
    return "http://localhost:" + std::to_string(impl_->port) + path;
}

std::vector<Request> HttpServer::received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Port 0 makes bind() pick a free port, and getsockname() reads it back. The socket never
    // listens, so a connection to that port is refused.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no free port on 127.0.0.1");
    ::close(fd);
    return ntohs(a.sin_port);
}

std::string closedBase() {
    return "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
}

}  // namespace support

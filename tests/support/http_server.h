#pragma once
// A web server on 127.0.0.1 for tests: it listens on a free port from its construction to its
// destruction, answers each method and path with the route the test gave (404 for any other),
// and keeps every request it got. Routes may be set or changed while it runs.
//
//     support::HttpServer server;
//     server.answer("POST", "/savescore.aspx", 200, "1");
//     game.configuration().set("server", server.base());
//     ... server.received()[0].body ...

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace support {

struct Request {
    std::string method;
    std::string path;                           // without the query
    std::map<std::string, std::string> params;  // the query's (and a form body's) fields
    std::string contentType;
    std::string body;
    std::string param(const std::string& name) const;  // "" when absent
};

struct Reply {
    int status = 200;
    std::string body = "";
    std::string contentType = "text/plain";
    std::map<std::string, std::string> headers = {};  // e.g. {"Location", ...} for a redirect
};

class HttpServer {
  public:
    using Route = std::function<Reply(const Request&)>;

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Answers `method` `path` with `route`, replacing what was set for them before.
    void route(const std::string& method, const std::string& path, Route route);
    // The same answer every time.
    void answer(const std::string& method, const std::string& path, int status, std::string body);

    // Keeps every answer back, as a slow server does, until release() or the server's end;
    // meanwhile the requests are already in received().
    void hold();
    void release();

    int port() const;
    std::string url(const std::string& path) const;  // "http://127.0.0.1:PORT" + path
    std::string base() const;                        // url("/")
    // The same server by another name: "http://localhost:PORT" + path.
    std::string urlByName(const std::string& path) const;
    std::vector<Request> received() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 where nothing listens, and the base URL on it.
int closedPort();
std::string closedBase();

}  // namespace support

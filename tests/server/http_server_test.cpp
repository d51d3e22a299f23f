// The HTTP layer with an answer that comes later, from another thread, as a write's does once
// it is committed: the connection waits without holding its thread, gets that answer and no
// other, and a server that stops with such a request still answers it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <mutex>
#include <thread>

#include "http_server.h"

namespace {

// "/later" is answered only when the test says so; everything else at once.
class HeldHandler : public server::Handler {
  public:
    void handle(const server::Request& request, const server::Reply& reply) override {
        if (request.path != "/later") return reply(ok("now"));
        std::lock_guard lock(mutex_);
        held_.push_back(reply);
        arrived_.notify_all();
    }
    size_t maxBodyBytes() const override { return 1024; }
    void completed(const server::Request& request, const server::Response& response,
                   int64_t) override {
        std::lock_guard lock(mutex_);
        completed_.push_back(request.path + " " + std::to_string(response.status));
    }

    // The reply of the first held request, once it has arrived.
    server::Reply held() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return !held_.empty(); });
        return held_.front();
    }
    std::vector<std::string> completions() {
        std::lock_guard lock(mutex_);
        return completed_;
    }
    static server::Response ok(const std::string& body) {
        server::Response r;
        r.body = body;
        return r;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<server::Reply> held_;
    std::vector<std::string> completed_;
};

std::future<httplib::Result> getLater(int port) {
    return std::async(std::launch::async, [port] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(5, 0);
        return c.Get("/later");
    });
}

TEST(HttpServer, AnAnswerGivenLaterGoesOutAndTheThreadServesOthersMeanwhile) {
    HeldHandler handler;
    server::HttpServer http(handler, {"127.0.0.1", 0}, 1);
    auto later = getLater(http.port());
    server::Reply reply = handler.held();

    httplib::Client other("127.0.0.1", http.port());
    other.set_read_timeout(2, 0);
    auto now = other.Get("/now");
    ASSERT_TRUE(now) << "the only thread waited with the held request";
    EXPECT_EQ(now->body, "now");
    EXPECT_EQ(later.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "answered before its reply";

    std::thread([&] {
        reply(HeldHandler::ok("later"));
        reply(HeldHandler::ok("twice"));  // only the first answer counts
    }).join();
    auto answer = later.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "later");
    http.stop(std::chrono::seconds(2));
    EXPECT_EQ(handler.completions(), (std::vector<std::string>{"/now 200", "/later 200"}));
}

TEST(HttpServer, StoppingWhileAnAnswerIsStillToComeAnswers503) {
    HeldHandler handler;
    auto http =
        std::make_unique<server::HttpServer>(handler, server::ListenAddress{"127.0.0.1", 0}, 2);
    auto later = getLater(http->port());
    server::Reply reply = handler.held();
    http->stop(std::chrono::milliseconds(50));
    auto answer = later.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503);
    EXPECT_EQ(answer->body, "the server is stopping; try again");
    http.reset();
    reply(HeldHandler::ok("too late"));  // the write finished after the server stopped
    EXPECT_EQ(handler.completions(), (std::vector<std::string>{"/later 503"}));
}

}  // namespace

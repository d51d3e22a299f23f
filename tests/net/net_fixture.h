#pragma once
// An engine with the HTTP client attached, a local server that answers GET /hello -> "hello",
// GET /text?size=N -> N bytes of a known pattern, GET /status?code=N -> that status with body
// "status N" and POST /form -> "thanks", and a way to run frames while a request is out.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "support/http_server.h"
#include "support/raw_servers.h"

namespace nettest {
using namespace support;

// The text /text?size=N serves.
inline std::string patternText(size_t size) {
    std::string s(size, ' ');
    for (size_t i = 0; i < size; ++i)
        s[i] = char('a' + (i * 7 + i / 26) % 26);
    return s;
}

// What happened while frames ran.
struct Waited {
    double seconds = 0;      // real time until done
    int64_t frames = 0;      // frames run
    double longestStep = 0;  // the slowest single step(), seconds
    bool done = false;
};

class NetTest : public ::testing::Test {
  protected:
    NetTest() {
        server.answer("GET", "/hello", 200, "hello");
        server.answer("POST", "/form", 200, "thanks");
        server.route("GET", "/text", [](const Request& r) {
            return Reply{200, patternText(std::stoul(r.param("size")))};
        });
        server.route("GET", "/status", [](const Request& r) {
            return Reply{std::stoi(r.param("code")), "status " + r.param("code")};
        });
    }
    void attach(engine::HttpOptions options = {}) {
        engine = std::make_unique<engine::Engine>("/nonexistent/plimbo-net-test-data");
        engine::attachHttp(*engine, std::move(options));
    }
    engine::HttpClient& http() { return engine->require<engine::HttpClient>(); }

    // Steps the engine, about 100 frames a second, until done() or limit seconds have passed.
    Waited stepUntil(const std::function<bool()>& done, double limit = 10) {
        using Clock = std::chrono::steady_clock;
        Waited w;
        const auto t0 = Clock::now();
        while (!(w.done = done())) {
            double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
            if (elapsed > limit) break;
            const auto s0 = Clock::now();
            engine->step();
            w.longestStep =
                std::max(w.longestStep, std::chrono::duration<double>(Clock::now() - s0).count());
            ++w.frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        w.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        return w;
    }
    Waited finish(const std::shared_ptr<engine::HttpRequest>& r, double limit = 10) {
        return stepUntil([&] { return r->done(); }, limit);
    }

    HttpServer server;  // declared first, so the client goes before it
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace nettest

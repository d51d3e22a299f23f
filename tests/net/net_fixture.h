#pragma once
// An engine with the HTTP client attached, and a way to run frames while a request is out.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "local_servers.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"

namespace nettest {

// What happened while frames ran.
struct Waited {
    double seconds = 0;      // real time until done
    int64_t frames = 0;      // frames run
    double longestStep = 0;  // the slowest single step(), seconds
    bool done = false;
};

class NetTest : public ::testing::Test {
  protected:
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

    LocalServer server;  // declared first, so the client goes before it
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace nettest

// Servers that refuse, stall or trickle: each request ends with a clear error within its
// time-out, and frames keep coming meanwhile. Quitting never waits for the network.

#include <cmath>

#include "net_fixture.h"

namespace nettest {
namespace {

// One step() far below this means the frame loop never waited on the network.
constexpr double kFrameBound = 0.25;

TEST_F(NetTest, RefusedConnectionEndsAtOnce) {
    attach();
    auto req = http().get("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
    auto w = finish(req, 3);
    ASSERT_TRUE(w.done);
    EXPECT_EQ(req->error(), "connection refused");
    EXPECT_EQ(req->status(), 0);
    EXPECT_LT(w.seconds, 1.0);
}

struct Misbehaviour {
    const char* what;
    RawServer::Session session;
    engine::HttpOptions options;
    const char* error;
    double limit;  // seconds the request may take at most
};

engine::HttpOptions timeouts(double connect, double total, long lowSpeedSeconds = 10) {
    engine::HttpOptions o;
    o.connectTimeout = connect;
    o.totalTimeout = total;
    o.lowSpeedSeconds = lowSpeedSeconds;
    return o;
}

TEST_F(NetTest, StalledServersEndWithinTheTimeOutWhileFramesRun) {
    const Misbehaviour cases[] = {
        {"accepts and never answers", neverAnswer, timeouts(1, 1.5), "timed out after 1.5 s", 2.5},
        {"one byte a second", oneBytePerSecond, timeouts(1, 1.5), "timed out after 1.5 s", 2.5},
        // The speed counts bytes sent too, averaged over a few seconds: a post's body holds the
        // abort back a little, but it still comes well before the total time-out.
        {"headers, then silence", headersThenSilence, timeouts(1, 6, 1),
         "transfer too slow: under 1 byte/s for 1 s", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer raw(c.session);
        attach(c.options);
        auto get = http().get(raw.url("/x"));
        auto post = http().postForm(raw.url("/form"), {{"a", "1"}});
        auto w = stepUntil([&] { return get->done() && post->done(); });
        ASSERT_TRUE(w.done);
        for (auto& req : {get, post}) {
            EXPECT_EQ(req->error(), c.error) << req->method();
            EXPECT_FALSE(req->ok());
        }
        EXPECT_LE(w.seconds, c.limit);
        EXPECT_GT(w.frames, int64_t(w.seconds * 30));  // about 100 a second were asked for
        EXPECT_LT(w.longestStep, kFrameBound);
    }
}

TEST_F(NetTest, HandshakeThatNeverCompletesHitsTheConnectTimeOut) {
    FullBacklog full;
    attach(timeouts(1, 10));
    auto req = http().get(full.url("/x"));
    auto w = finish(req, 5);
    ASSERT_TRUE(w.done);
    EXPECT_EQ(req->error(), "could not connect within 1 s");
    EXPECT_LE(w.seconds, 2.0);
    EXPECT_LT(w.longestStep, kFrameBound);
}

TEST_F(NetTest, UntrustedCertificateIsRefused) {
    UntrustedTlsServer tls;
    attach();
    auto req = http().get(tls.url("/hello"));
    ASSERT_TRUE(finish(req).done);
    EXPECT_FALSE(req->ok());
    EXPECT_EQ(req->text(), "");
    EXPECT_TRUE(req->error().starts_with("TLS certificate not trusted")) << req->error();
}

// A behaviour check with a generous bound, not a timing: quitting must not wait for time-outs.
TEST_F(NetTest, QuittingWithRequestsPendingIsQuick) {
    RawServer silent(neverAnswer);
    RawServer trickle(oneBytePerSecond);
    FullBacklog full;
    attach();  // the default time-outs: 5 s to connect, 20 s in all
    auto a = http().get(silent.url("/x"));
    auto b = http().postForm(trickle.url("/form"), {{"name", "x"}});
    auto c = http().get(full.url("/x"));
    stepUntil([] { return false; }, 0.3);  // transfers under way
    ASSERT_FALSE(a->done() || b->done() || c->done());

    const auto t0 = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1.0);
    EXPECT_FALSE(a->done());  // handles outlive the client, unfinished
}

TEST_F(NetTest, NonsenseOptionsFallBackToTheDefaultsWithAWarning) {
    engine::log::Capture log;
    engine::HttpOptions o;
    o.connectTimeout = 0;  // curl would wait forever
    o.totalTimeout = -1;
    o.lowSpeedSeconds = -5;
    attach(o);
    EXPECT_EQ(log.count("http.connectTimeout must be from 0.1 to 3600 s, not 0; using 5 s"), 1)
        << log.text();
    EXPECT_EQ(log.count("http.totalTimeout must be from 0.1 to 3600 s, not -1; using 20 s"), 1)
        << log.text();
    EXPECT_EQ(log.count("lowSpeedSeconds must not be negative, not -5; using 10"), 1) << log.text();
    EXPECT_EQ(http().options().totalTimeout, 20);
    auto req = http().get(server.url("/hello"));
    ASSERT_TRUE(finish(req).done);
    EXPECT_EQ(req->text(), "hello");
}

// As a config file or --set gives them: inf and 1e300 became a time-out of 1 ms.
TEST(HttpOptions, TimeOutsOutsideATenthToAnHourAreRefused) {
    struct Case {
        double seconds;
        double used;
    };
    const Case cases[] = {{INFINITY, 20}, {1e300, 20}, {NAN, 20},    {0.05, 20},
                          {3601, 20},     {0.1, 0.1},  {3600, 3600}, {7.5, 7.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        engine::log::Capture log;
        engine::HttpOptions o;
        o.totalTimeout = c.seconds;
        EXPECT_EQ(engine::checkedOptions(o).totalTimeout, c.used);
        EXPECT_EQ(log.count("http.totalTimeout"), c.used == c.seconds ? 0 : 1) << log.text();
    }
}

}  // namespace
}  // namespace nettest

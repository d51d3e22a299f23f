// Analytics events on their way to the server: batches of JSON lines under the server's limits,
// a queue on disk that outlives the game while the server is away, bounded, and a batch the
// server refuses for one bad line losing only that line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/analytics_upload.h"
#include "platform/net/http_client.h"
#include "support/engine_fixture.h"
#include "support/http_server.h"

namespace {

using engine::AnalyticsUpload;
using json = nlohmann::json;

// An engine with the HTTP client, the settings and an upload on a queue file of the test's.
class Upload : public ::testing::Test {
  protected:
    // Calling it again plays a restart: the engine and the upload are new, while the directory
    // with the queue file stays the test's own. The test lets go of the old upload first, so that
    // it does not hold it beyond the life of its engine.
    void start(const std::string& base) {
        upload.reset();
        eng = std::make_unique<engine::Engine>(assets.path());
        auto config = std::make_shared<engine::Configuration>();
        config->set("server", base);
        eng->provide(config);
        engine::attachHttp(*eng);
        upload = engine::attachAnalyticsUpload(*eng, assets.path());
    }
    // Waits, without game time passing, until the request on its way is answered (at most 5 s);
    // the next frame hands the answer to the upload.
    void settle() {
        auto& http = eng->require<engine::HttpClient>();
        for (int i = 0; i < 5000 && http.pending() > 0; ++i) {
            http.poll();
            // Asked again after the poll, so that an answer that has just come in costs no sleep.
            if (http.pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Sixty frames make a second, rounded to whole frames: 1.1 s are 66 frames and 0.05 s are 3.
    // Each frame waits for its request, so a slow machine does not shift an answer to a later game
    // time.
    void seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) {
            eng->step();
            settle();
        }
    }
    // Works on its own copy of what the server received, and leaves out requests to other paths.
    std::vector<support::Request> batches() {
        auto all = server.received();
        std::erase_if(all, [](const support::Request& r) { return r.path != "/events"; });
        return all;
    }
    // A line that is not valid JSON throws, so each use also checks the form of the batch.
    static std::vector<json> lines(const std::string& body) {
        std::vector<json> out;
        std::istringstream in(body);
        for (std::string l; std::getline(in, l);)
            out.push_back(json::parse(l));
        return out;
    }

    // Members are destroyed from the last to the first, so the server and the directory are still
    // there when the upload and the engine go.
    support::HttpServer server;
    coretest::DataDir assets;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<AnalyticsUpload> upload;
};

TEST_F(Upload, EventsGoTogetherAsJsonLinesStampedInUtc) {
    server.answer("POST", "/events", 200, "2");
    start(server.base());
    // 11:00 at an offset of one hour is 10:00 in UTC, the time expected in the batch.
    eng->clock().set(*engine::DateTime::parseIso("2026-12-25T11:00:00+01:00"));
    upload->enqueue("Scene Change", {{"Scene Name", "HomeScreen"}, {"time_elapsed", 0.5}});
    upload->enqueue("Odd", {{"flag", true}, {"list", {1, 2}}});
    // Nothing after 4 s and one batch by 5.1 s puts the wait between the two.
    seconds(4);
    EXPECT_TRUE(batches().empty()) << "a first event waits a little for others";
    seconds(1.1);
    auto got = batches();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].contentType, "application/x-ndjson");
    auto l = lines(got[0].body);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], (json{{"time", "2026-12-25T10:00:00Z"},
                          {"name", "Scene Change"},
                          {"params", {{"Scene Name", "HomeScreen"}, {"time_elapsed", 0.5}}}}));
    EXPECT_EQ(l[1]["params"], (json{{"flag", "true"}, {"list", "[1,2]"}}))
        << "the server takes texts and numbers only";
    EXPECT_EQ(upload->queued(), 0u);
}

// The same queue file goes through four launches: server busy, offline, online, and one more to
// look at what is left. A failed attempt must leave all three events queued.
TEST_F(Upload, NothingIsLostWhileTheServerIsAwayAndTheGameIsClosed) {
    server.answer("POST", "/events", 503, "busy");
    start(server.base());
    for (int i = 0; i < 3; ++i)
        upload->enqueue("Scene Change", {{"n", i}});
    seconds(10);
    EXPECT_GE(batches().size(), 2u) << "tried again after a failure";
    EXPECT_EQ(upload->queued(), 3u);
    start(support::closedBase());  // the next launch, offline
    EXPECT_EQ(upload->queued(), 3u);
    // No frame runs before the next start, so this event has to reach the file without one. It
    // comes after the three older events.
    upload->enqueue("gameStart", {});
    server.answer("POST", "/events", 200, "4");
    start(server.base());  // and the one after, online again
    // Half a second is far less than the wait for a first event, so an old queue does not go
    // through that wait.
    seconds(0.5);
    settle();
    auto got = batches();
    // The refused batches are in the list too, so the accepted one is the last.
    ASSERT_FALSE(got.empty());
    auto l = lines(got.back().body);
    ASSERT_EQ(l.size(), 4u) << "an old queue goes out at once";
    EXPECT_EQ(l[0]["params"]["n"], 0);
    EXPECT_EQ(l[3]["name"], "gameStart");
    EXPECT_EQ(upload->queued(), 0u);
    start(server.base());
    EXPECT_EQ(upload->queued(), 0u) << "what was sent is gone from the file too";
}

TEST_F(Upload, RetriesWaitTwiceAsLongEachTime) {
    server.answer("POST", "/events", 500, "down");
    start(server.base());
    upload->enqueue("Scene Change", {});
    std::vector<int64_t> sentAt;
    size_t seen = 0;
    // Forty seconds of frames, noting the frame number at which each attempt reached the server.
    for (int f = 0; f < 60 * 40; ++f) {
        eng->step();
        settle();
        if (batches().size() > seen) {
            seen = batches().size();
            sentAt.push_back(eng->frame());
        }
    }
    ASSERT_GE(sentAt.size(), 4u);
    // Compares each gap with the one before it: after a gap of 300 frames the next must be 597 to
    // 603. It starts at 2 because two gaps need three attempts, and the wait before the first
    // attempt is not measured.
    for (size_t i = 2; i < sentAt.size(); ++i) {
        const double before = double(sentAt[i - 1] - sentAt[i - 2]);
        EXPECT_NEAR(double(sentAt[i] - sentAt[i - 1]), 2 * before, 3) << "retry " << i;
    }
}

TEST_F(Upload, BatchesKeepUnderTheServersLimits) {
    server.answer("POST", "/events", 200, "ok");
    start(server.base());
    // 150 short lines and then 80 long ones, so that batches of both kinds are held against both
    // limits.
    for (int i = 0; i < 230; ++i)
        upload->enqueue("Velmora Ads Callback",
                        {{"AdUnitID_ANDROID", std::string(i < 150 ? 10 : 200, 'x')}});
    seconds(8);
    size_t total = 0;
    for (auto& b : batches()) {
        // A body of exactly kMaxBatchBytes still passes.
        EXPECT_LT(b.body.size(), AnalyticsUpload::kMaxBatchBytes + 1);
        EXPECT_LE(lines(b.body).size(), AnalyticsUpload::kMaxBatchLines);
        total += lines(b.body).size();
    }
    EXPECT_EQ(total, 230u);
    EXPECT_EQ(upload->queued(), 0u);
}

TEST_F(Upload, ARestartAfterSomeBatchesSendsOnlyTheRest) {
    int calls = 0;
    // The first batch is taken and the later ones are refused, so of 250 events 100 are gone and
    // 150 wait.
    server.route("POST", "/events", [&](const support::Request&) {
        return ++calls == 1 ? support::Reply{.status = 200, .body = "100"}
                            : support::Reply{.status = 503, .body = "busy"};
    });
    start(server.base());
    for (int i = 0; i < 250; ++i)
        upload->enqueue("e", {{"i", i}});
    // One second is enough here: a full batch does not wait for more events as a small one does.
    seconds(1);
    ASSERT_EQ(upload->queued(), 150u);
    server.answer("POST", "/events", 200, "ok");
    // The batches from before the restart stay in the server's list, so this count is the index of
    // the first one after it. Events 0 to 99 were sent, so that batch begins with 100.
    const size_t before = batches().size();
    start(server.base());
    EXPECT_EQ(upload->queued(), 150u) << "the first hundred are marked as sent in the file";
    seconds(0.05);
    ASSERT_GT(batches().size(), before);
    EXPECT_EQ(lines(batches()[before].body).front()["params"]["i"], 100);
}

TEST_F(Upload, ABatchRefusedForOneLineLosesThatLineOnly) {
    int calls = 0;
    server.route("POST", "/events", [&](const support::Request&) {
        return ++calls == 1
                   ? support::Reply{.status = 400, .body = "line 2: \"params\" is not an object"}
                   : support::Reply{.status = 200, .body = "2"};
    });
    start(server.base());
    for (const char* n : {"a", "b", "c"})
        upload->enqueue(n, {});
    seconds(6);
    auto got = batches();
    ASSERT_EQ(got.size(), 2u);
    auto l = lines(got[1].body);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["name"], "a");
    EXPECT_EQ(l[1]["name"], "c");
}

TEST_F(Upload, AFullQueueDropsTheOldestAndSaysHowManyOnce) {
    server.answer("POST", "/events", 200, "ok");
    start(server.base());
    engine::log::Capture log;
    const std::string pad(1000, 'p');
    // Each event carries 1000 characters of padding, so 1500 of them come to more than the queue
    // may hold.
    for (int i = 0; i < 1500; ++i)  // no frame runs: nothing goes out meanwhile
        upload->enqueue("e", {{"i", i}, {"pad", pad}});
    EXPECT_LE(upload->queuedBytes(), AnalyticsUpload::kMaxQueueBytes);
    const size_t lost = upload->dropped();
    EXPECT_GT(lost, 0u);
    // An event is either still queued or counted as dropped, with nothing in between.
    EXPECT_EQ(upload->queued() + lost, 1500u);
    EXPECT_EQ(log.count("oldest events are dropped"), 1) << log.text();
    seconds(0.05);  // a batch out, its answer in
    auto got = batches();
    ASSERT_FALSE(got.empty());
    // The events are numbered from 0, so the number of dropped ones is also the number of the
    // first one left: with 500 dropped, 0 to 499 are gone and 500 leads.
    EXPECT_EQ(lines(got[0].body).front()["params"]["i"], lost) << "the oldest ones went";
    EXPECT_EQ(log.count(std::to_string(lost) + " event(s) were lost"), 1) << log.text();
}

}  // namespace

// Analytics events, health, metrics and the refusals of the HTTP layer itself, on both
// backends.
#include "server_fixture.h"

namespace {

using namespace servertest;

class OpsTest : public ServerTest {
  protected:
    // The metric's value; the server lives through all cases, so tests compare differences.
    long metric(const std::string& name) {
        std::string m = server().get("/metrics")->body;
        size_t at = m.find("\n" + name + " ");
        return at == std::string::npos ? -1 : std::stol(m.substr(at + name.size() + 2));
    }
    httplib::Response events(const std::string& body) {
        auto r = server().post("/events", body, "application/x-ndjson");
        EXPECT_TRUE(r);
        return r ? *r : httplib::Response{};
    }
};
SERVER_BACKENDS(OpsTest);

const std::string kEvent =
    R"({"time":"2026-12-25T10:00:00Z","name":"Scene Change","params":{"scene":"HomeScreen","n":3}})";

TEST_P(OpsTest, ABatchOfEventsIsStoredAndCounted) {
    long before = metric("plimbo_events_stored_total");
    EXPECT_EQ(events(kEvent + "\n" + kEvent + "\r\n" + kEvent + "\n").body, "3");
    EXPECT_EQ(events(R"({"time":"t","name":"No params"})").body, "1");
    EXPECT_EQ(events("").body, "0");
    EXPECT_EQ(metric("plimbo_events_stored_total"), before + 4);
}

TEST_P(OpsTest, ABadLineRefusesTheWholeBatchNamingTheLine) {
    long before = metric("plimbo_events_stored_total");
    struct Case {
        std::string line, answer;
    };
    const Case cases[] = {
        {"not json", "line 2: not JSON"},
        {"", "line 2: not JSON"},
        {"[1]", "line 2: not a JSON object"},
        {R"({"name":"x","params":{}})", "line 2: \"time\" must be a text of at most 64 characters"},
        {R"({"time":"t","name":7})", "line 2: \"name\" must be a text of at most 128 characters"},
        {R"({"time":"t","name":"x","params":[1]})", "line 2: \"params\" must be an object"},
        {R"({"time":"t","name":"x","params":{"a":{"b":1}}})",
         "line 2: \"params\" may hold only texts and numbers"},
        {R"({"time":"t","name":"x","extra":1})", "line 2: unknown key \"extra\""},
    };
    for (const Case& c : cases) {
        auto r = events(kEvent + "\n" + c.line + "\n" + kEvent);
        EXPECT_EQ(r.status, 400) << c.line;
        EXPECT_EQ(r.body, c.answer) << c.line;
    }
    std::string many;
    for (int i = 0; i < 101; ++i)
        many += R"({"time":"t","name":"x"})"
                "\n";
    EXPECT_EQ(events(many).body, "more than 100 lines");
    EXPECT_EQ(metric("plimbo_events_stored_total"), before);
}

// The answer of a write comes after its commit: a write the database refuses is a 500, never
// an "ok" for something that is not stored.
TEST_P(OpsTest, AWriteTheDatabaseRefusesIsA500AndCountsNothing) {
    struct Engine {
        const char *refuse, *allow;
    };
    const Engine sqlite{
        "CREATE TRIGGER refuse_scores BEFORE INSERT ON scores BEGIN SELECT RAISE(ABORT, 'no'); "
        "END; CREATE TRIGGER refuse_events BEFORE INSERT ON events BEGIN "
        "SELECT RAISE(ABORT, 'no'); END;",
        "DROP TRIGGER refuse_scores; DROP TRIGGER refuse_events;"};
    const Engine postgresql{
        "ALTER TABLE scores ADD CONSTRAINT refuse_scores CHECK (score < 0) NOT VALID; "
        "ALTER TABLE events ADD CONSTRAINT refuse_events CHECK (name = '') NOT VALID;",
        "ALTER TABLE scores DROP CONSTRAINT refuse_scores; "
        "ALTER TABLE events DROP CONSTRAINT refuse_events;"};
    const Engine& engine = GetParam() == Backend::sqlite ? sqlite : postgresql;
    long saved = metric("plimbo_records_saved_total");
    long stored = metric("plimbo_events_stored_total");
    server().storage().script(engine.refuse);
    testing::internal::CaptureStderr();
    auto score = submit({{"uid", "refused-uid-0042"}});
    auto batch = events(kEvent + "\n" + kEvent);
    std::string log = testing::internal::GetCapturedStderr();
    server().storage().script(engine.allow);
    // The failure is logged, but never with the row's values (PostgreSQL's DETAIL has them).
    EXPECT_EQ(log.find("refused-uid-0042"), std::string::npos) << log;
    ASSERT_TRUE(score);
    EXPECT_EQ(score->status, 500);
    EXPECT_EQ(score->body, "the server failed; try again later");
    EXPECT_EQ(batch.status, 500);
    EXPECT_EQ(metric("plimbo_records_saved_total"), saved);
    EXPECT_EQ(metric("plimbo_events_stored_total"), stored);
    EXPECT_EQ(board("refused-uid-0042")->body, "NA");
    EXPECT_EQ(submit({{"uid", "allowed"}})->status, 200);
}

TEST_P(OpsTest, TheHttpLayerRefusesLargeBodiesUnknownPathsAndWrongMethods) {
    auto big = server().post("/events", std::string(8 * 1024 + 1, 'x'), "application/x-ndjson");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_EQ(big->body, "the body is over 8192 bytes");
    auto fits = server().post("/savescore.aspx", std::string(8 * 1024, 'x'));
    EXPECT_EQ(fits->status, 400);

    auto missing = server().get("/leaderboard.php");
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "no such endpoint");
    struct Case {
        bool get;
        const char *path, *allow;
    };
    for (const Case& c : {Case{true, "/savescore.aspx", "POST"}, Case{false, "/healthz", "GET"},
                          Case{false, "/jsads1.aspx", "GET"}}) {
        auto r = c.get ? server().get(c.path) : server().post(c.path, "");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 405) << c.path;
        EXPECT_EQ(r->get_header_value("Allow"), c.allow) << c.path;
    }
}

TEST_P(OpsTest, HealthAndMetrics) {
    auto health = server().get("/healthz");
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok");
    ASSERT_EQ(submit({})->status, 200);
    ASSERT_EQ(submit({{"score", "x"}})->status, 400);
    std::string m = server().get("/metrics")->body;
    for (const char* line :
         {"plimbo_http_requests_total{endpoint=\"savescore.aspx\",status=\"400\"} ",
          "plimbo_http_requests_total{endpoint=\"healthz\",status=\"200\"} ",
          "plimbo_http_request_duration_seconds_bucket{endpoint=\"savescore.aspx\",le=\"+Inf\"} ",
          "plimbo_http_request_duration_seconds_count{endpoint=\"savescore.aspx\"} ",
          "# TYPE plimbo_http_request_duration_seconds histogram", "\nplimbo_records 1\n"})
        EXPECT_NE(m.find(line), std::string::npos) << line << "\n" << m;
}

}  // namespace

namespace {

// PostgreSQL restarts, fail-overs and idle time-outs cut connections under a running server.
TEST(PostgresConnections, ACutConnectionIsReportedThenReplaced) {
    servertest::LiveServer live(servertest::Backend::postgresql);
    ASSERT_EQ(live.get("/healthz")->status, 200);
    std::string db = live.database().substr(live.database().rfind('/') + 1);
    auto admin = server::connectPostgres(live.database());
    admin->prepare("cut",
                   "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                   "WHERE datname = $1 AND pid <> pg_backend_pid()");
    admin->run("cut", {db});

    std::vector<int> statuses;
    for (int i = 0; i < 8 && (statuses.empty() || statuses.back() != 200); ++i)
        statuses.push_back(live.get("/healthz")->status);
    EXPECT_EQ(statuses.front(), 503);
    EXPECT_EQ(statuses.back(), 200);
    EXPECT_EQ(live.get("/healthz")->body, "ok");
}

}  // namespace

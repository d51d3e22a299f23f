// The client inside the engine: polled every frame, recorded in diagnostics, awaited by routines.

#include "net_fixture.h"

namespace nettest {
namespace {

using nlohmann::json;

// Keeps the order of the diagnostics list, so requests and their responses can be checked by
// index.
json httpCalls(engine::Engine& e) {
    json out = json::array();
    for (auto& c : e.diagnostics().callList())
        if (c.to == "http") out.push_back(engine::Diagnostics::toJson(c));
    return out;
}

TEST_F(NetTest, RequestsAndOutcomesAreRecordedInDiagnostics) {
    attach();
    engine->step();
    // Read after the step and before the requests, so it is the frame number the requests are
    // recorded under.
    const int64_t sentIn = engine->frame();
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
    auto post = http().postForm(server.url("/form"), {{"name", "Zoë"}, {"score", "12"}, {"a", ""}});
    auto get = http().get(refused);
    ASSERT_TRUE(stepUntil([&] { return post->done() && get->done(); }).done);

    json calls = httpCalls(*engine);
    // Two requests and two outcomes: one response entry for each request, including the one that
    // never connected.
    ASSERT_EQ(calls.size(), 4u) << calls.dump(2);
    EXPECT_EQ(calls[0]["op"], "POST");
    EXPECT_EQ(calls[0]["frame"], sentIn);
    EXPECT_EQ(calls[0]["args"],
              json::parse(R"([")" + server.url("/form") +
                          R"(", [["name", "Zoë"], ["score", "12"], ["a", ""]]])"));
    EXPECT_EQ(calls[1]["op"], "GET");
    EXPECT_EQ(calls[1]["args"], json::array({refused}));

    // The outcomes, in whatever order they finished.
    std::map<std::string, json> responses;
    for (size_t i = 2; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i]["op"], "response");
        // An outcome is recorded in a later frame than its request, even when the connection is
        // refused at once.
        EXPECT_GT(calls[i]["frame"].get<int64_t>(), sentIn);
        // The first argument is the URL, which serves as the key because the two responses may
        // come in either order.
        responses[calls[i]["args"][0]] = calls[i]["args"];
    }
    EXPECT_EQ(responses[server.url("/form")], json::array({server.url("/form"), 200, "thanks"}));
    EXPECT_EQ(responses[refused], json::array({refused, "connection refused", ""}));
}

// Watches one request from two sides: the routine awaits it while update() polls the same handle.
// Each side notes the frame in which it first saw the result, so a test can compare them.
class Fetcher : public engine::Behaviour {
  public:
    std::string url;
    std::shared_ptr<engine::HttpRequest> request;
    int64_t doneSeenIn = -1;  // first frame whose update saw the handle done
    int64_t resumedIn = -1;
    std::string text;
    std::string error;

    void start() override { startRoutine("fetch", fetch()); }
    void update() override {
        // The check for a negative value keeps the first frame; later updates would otherwise
        // overwrite it.
        if (request && request->done() && doneSeenIn < 0) doneSeenIn = engine().frame();
    }

  private:
    engine::Routine fetch() {
        // Kept in the member rather than a local, so that update() can see the handle while the
        // routine is suspended.
        request = engine().require<engine::HttpClient>().get(url);
        auto r = co_await engine::httpDone(request);
        resumedIn = engine().frame();
        text = r->text();
        error = r->error();
    }
};

TEST_F(NetTest, RoutineAwaitingARequestResumesWithTheResult) {
    attach();
    struct Case {
        std::string url;
        std::string text;
        std::string error;
    };
    // A success, an HTTP error that still delivers its body, and a URL refused for its scheme. The
    // last must also finish through the handle, or the awaiting routine would never resume.
    const Case cases[] = {
        {server.url("/hello"), "hello", ""},
        {server.url("/status?code=404"), "status 404", "HTTP 404 Not Found"},
        {"gopher://127.0.0.1/", "", "only http and https URLs are allowed, not gopher:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new object for each case, so both frame numbers start at -1 again.
        auto& f = engine->createObject("fetcher")->add<Fetcher>();
        f.url = c.url;
        ASSERT_TRUE(stepUntil([&] { return f.resumedIn >= 0; }).done);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.error, c.error);
        // Delivered by the poll at the start of a frame, resumed after that frame's updates.
        EXPECT_EQ(f.resumedIn, f.doneSeenIn);
    }
}

TEST_F(NetTest, AttachingTwiceIsRefused) {
    attach();
    // The second attach must throw without replacing or stopping the client already there, which
    // the request below then proves.
    EXPECT_THROW(engine::attachHttp(*engine), std::logic_error);
    auto req = http().get(server.url("/hello"));
    ASSERT_TRUE(finish(req).done);  // the first client still polls
    EXPECT_EQ(req->text(), "hello");
}

}  // namespace
}  // namespace nettest

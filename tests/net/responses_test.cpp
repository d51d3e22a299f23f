// Responses reach the handle whole, HTTP error statuses included.

#include "net_fixture.h"

namespace nettest {
namespace {

TEST_F(NetTest, GetDeliversTheWholeText) {
    attach();
    // 0 bytes, a short text, and one far larger than any single read.
    for (size_t size : {size_t(0), size_t(5), size_t(3) << 20}) {
        SCOPED_TRACE(size);
        auto req = http().get(server.url("/text?size=" + std::to_string(size)));
        EXPECT_FALSE(req->done());
        ASSERT_TRUE(finish(req).done);
        EXPECT_TRUE(req->ok()) << req->error();
        EXPECT_EQ(req->error(), "");
        EXPECT_EQ(req->status(), 200);
        EXPECT_EQ(req->text(), patternText(size));  // not only the size: no chunk lost or doubled
    }
}

TEST_F(NetTest, HttpErrorStatusIsAnErrorAndKeepsTheBody) {
    attach();
    struct Case {
        int code;
        const char* error;
    };
    for (auto c : {Case{404, "HTTP 404 Not Found"}, Case{500, "HTTP 500 Internal Server Error"},
                   Case{403, "HTTP 403 Forbidden"}}) {
        auto req = http().get(server.url("/status?code=" + std::to_string(c.code)));
        ASSERT_TRUE(finish(req).done);
        EXPECT_FALSE(req->ok());
        EXPECT_EQ(req->status(), c.code);
        EXPECT_EQ(req->error(), c.error);
        EXPECT_EQ(req->text(), "status " + std::to_string(c.code));
    }
}

TEST_F(NetTest, ResponseLargerThanTheLimitIsAnError) {
    engine::HttpOptions o;
    o.maxResponseBytes = 1000;
    attach(o);
    auto small = http().get(server.url("/text?size=1000"));
    auto big = http().get(server.url("/text?size=1001"));
    ASSERT_TRUE(stepUntil([&] { return small->done() && big->done(); }).done);
    EXPECT_TRUE(small->ok()) << small->error();
    EXPECT_FALSE(big->ok());
    EXPECT_NE(big->error().find("response larger than"), std::string::npos) << big->error();
}

TEST_F(NetTest, HandlesChangeOnlyInPoll) {
    attach();
    auto req = http().get(server.url("/hello"));
    // The transfer ends on the worker meanwhile; the handle must not move without a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(req->done());
    EXPECT_EQ(req->text(), "");
    EXPECT_EQ(http().pending(), 1u);
    ASSERT_TRUE(finish(req).done);
    EXPECT_EQ(req->text(), "hello");
    EXPECT_EQ(http().pending(), 0u);
}

}  // namespace
}  // namespace nettest

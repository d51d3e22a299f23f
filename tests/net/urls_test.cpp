// Only http and https go out; a URL curl cannot parse is an error on the handle.

#include "net_fixture.h"

namespace nettest {
namespace {

TEST_F(NetTest, UrlsThatAreNotHttpAreRefusedBeforeAnyTransfer) {
    attach();
    const std::string hostPort = server.url("").substr(std::string("http://").size());
    struct Case {
        std::string url;
        const char* error;
    };
    // Each error is compared as a prefix. The last three cases fix only "malformed URL: " and
    // leave the detail after it open. FILE is expected back in lower case.
    const Case cases[] = {
        {"ftp://" + hostPort + "/x", "only http and https URLs are allowed, not ftp:"},
        {"FILE:///etc/hostname", "only http and https URLs are allowed, not file:"},
        {"javascript:alert(1)", "only http and https URLs are allowed, not javascript:"},
        {hostPort + "/hello", "malformed URL: it does not start with http:// or https://"},
        {"localhost:8080/hello", "malformed URL: it does not start with http:// or https://"},
        {"", "malformed URL: it does not start with http:// or https://"},
        {"/hello", "malformed URL: it does not start with http:// or https://"},
        {"http://", "malformed URL: "},
        {"http://exa mple.com/", "malformed URL: "},
        {"http://127.0.0.1:99999/", "malformed URL: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto get = http().get(c.url);
        auto post = http().postForm(c.url, {{"a", "1"}});
        // Even a refusal arrives through poll, as every other outcome does.
        EXPECT_FALSE(get->done());
        for (auto& r : {get, post}) {
            ASSERT_TRUE(finish(r).done);
            EXPECT_FALSE(r->ok());
            // No HTTP answer exists for a refused URL, so the status stays 0.
            EXPECT_EQ(r->status(), 0);
            EXPECT_TRUE(r->error().starts_with(c.error)) << r->error();
        }
    }
    // Stands after the loop, so it covers the GET and the post of every case.
    EXPECT_TRUE(server.received().empty());
}

TEST_F(NetTest, SchemeIsCaseInsensitive) {
    attach();
    auto req = http().get("HTTP" + server.url("/hello").substr(4));
    ASSERT_TRUE(finish(req).done);
    EXPECT_TRUE(req->ok()) << req->error();
    EXPECT_EQ(req->text(), "hello");
}

}  // namespace
}  // namespace nettest

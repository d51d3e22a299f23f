// Redirects: followed on the same host only, and a form is never sent a second time, neither to
// another host nor to the same one.

#include "net_fixture.h"

namespace nettest {
namespace {

// Where the Location header of a case points. OtherServer is a second HttpServer, while
// SameServerByName is the first one again under its host name, so these two tell "another machine"
// from "another spelling of the host".
enum class Target { SameHello, SameForm, OtherServer, SameServerByName, Itself };

struct RedirectCase {
    const char* what;
    bool post;
    int code;
    Target to;
    const char* error;  // nullptr: followed to "hello"
};

const RedirectCase kCases[] = {
    {"a GET follows a 302 on the same host", false, 302, Target::SameHello, nullptr},
    {"a GET follows a 301 on the same host", false, 301, Target::SameHello, nullptr},
    {"a post answered 303 is fetched with GET", true, 303, Target::SameHello, nullptr},
    {"a post answered 302 is fetched with GET", true, 302, Target::SameHello, nullptr},
    {"a post answered 307 is not sent again", true, 307, Target::SameForm, "sent once only"},
    {"a post answered 308 is not sent again", true, 308, Target::SameForm, "sent once only"},
    {"a GET is not sent to another server", false, 302, Target::OtherServer, "another host"},
    {"a post is not sent to another server", true, 307, Target::OtherServer, "another host"},
    {"a 302 after a post goes to no other server", true, 302, Target::OtherServer, "another host"},
    {"another host name is another host", false, 302, Target::SameServerByName, "another host"},
    {"a redirect to itself ends", false, 302, Target::Itself, "too many redirects"},
};

// Encodes a URL so that it can travel as one query parameter inside another URL. formEncode gives
// "x=..." for the single pair, and substr(2) drops that "x=".
std::string escaped(const std::string& s) {
    return engine::formEncode({{"x", s}}).substr(2);
}

TEST_F(NetTest, RedirectsStayOnTheHostAndNeverSendAFormTwice) {
    // /redirect?code=N&to=URL answers N with Location URL; /loop redirects to itself.
    auto redirect = [](const Request& r) {
        // Status and target both come from the query, so one handler serves every case and the
        // table alone decides the answer.
        return Reply{.status = std::stoi(r.param("code")),
                     .body = "",
                     .headers = {{"Location", r.param("to")}}};
    };
    server.route("GET", "/redirect", redirect);
    server.route("POST", "/redirect", redirect);
    server.route("GET", "/loop", [](const Request&) {
        return Reply{.status = 302, .body = "", .headers = {{"Location", "/loop"}}};
    });
    // It answers POST /form with 200, so a form that did get here would be accepted and show up in
    // received().
    HttpServer other;
    other.answer("POST", "/form", 200, "thanks");
    attach();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The server's list of requests grows over the whole loop. The count taken here lets the
        // case look only at its own requests.
        const size_t seenBefore = server.received().size();
        std::string self = "/redirect?code=" + std::to_string(c.code) + "&to=";
        // Itself leaves this empty, because its request goes to /loop and carries no target.
        std::string to = c.to == Target::SameHello          ? server.url("/hello")
                         : c.to == Target::SameForm         ? server.url("/form")
                         : c.to == Target::OtherServer      ? other.url("/form")
                         : c.to == Target::SameServerByName ? server.urlByName("/hello")
                                                            : "";
        std::string url =
            c.to == Target::Itself ? server.url("/loop") : server.url(self + escaped(to));
        auto req =
            c.post ? http().postForm(url, {{"name", "Ann"}, {"score", "250"}}) : http().get(url);
        ASSERT_TRUE(finish(req).done);
        auto seen = server.received();
        seen.erase(seen.begin(), seen.begin() + long(seenBefore));
        if (!c.error) {
            EXPECT_TRUE(req->ok()) << req->error();
            EXPECT_EQ(req->text(), "hello");
            // One request for /redirect and one for /hello. The second must be a GET with an empty
            // body even when the first was a post.
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].method, "GET");
            EXPECT_EQ(seen[1].body, "");
        } else {
            EXPECT_FALSE(req->ok());
            EXPECT_NE(req->error().find(c.error), std::string::npos) << req->error();
            // The loop case is left out because its redirects are followed up to a limit, so more
            // than one request is expected.
            if (c.to != Target::Itself) {
                ASSERT_EQ(seen.size(), 1u) << "the first request only";
            }
        }
        // The other server's list is never cleared, so this also covers the cases before this one.
        EXPECT_TRUE(other.received().empty()) << "nothing reaches another server";
    }
}

}  // namespace
}  // namespace nettest

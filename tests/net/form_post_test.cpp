// What a form post puts on the wire: the body bytes, their order and escaping, and the type.

#include "net_fixture.h"

namespace nettest {
namespace {

// One form and the exact bytes its body must have on the wire.
struct FormCase {
    const char* what;
    engine::FormFields fields;
    std::string body;
};

// Pairs are joined with & and each keeps its = even when name or value is empty, so three pairs
// give empty=&=&=v. Escapes work on bytes: ë is two in UTF-8 and becomes %C3%AB. A tilde is
// escaped too, unlike in ordinary URL encoding.
const FormCase kFormCases[] = {
    {"fields in the given order, not sorted",
     {{"gameid", "1048"}, {"name", "Bob"}, {"score", "250"}, {"iconid", "7"}, {"date", "x"}},
     "gameid=1048&name=Bob&score=250&iconid=7&date=x"},
    {"space as plus", {{"name", "Jo Ann"}}, "name=Jo+Ann"},
    {"separators and plus escaped in names and values",
     {{"a&b", "c=d"}, {"sum", "1+1"}},
     "a%26b=c%3Dd&sum=1%2B1"},
    {"UTF-8 bytes escaped one by one", {{"name", "Zoë 😀"}}, "name=Zo%C3%AB+%F0%9F%98%80"},
    {"only letters, digits and *-._ kept",
     {{"v", "aZ09*-._~!'()%/?#:;,"}},
     "v=aZ09*-._%7E%21%27%28%29%25%2F%3F%23%3A%3B%2C"},
    {"a culture's date text",
     {{"date", "3/14/2024 9:05:00 PM"}},
     "date=3%2F14%2F2024+9%3A05%3A00+PM"},
    {"control bytes and CRLF", {{"n", "a\r\nb\tc"}}, "n=a%0D%0Ab%09c"},
    {"empty names and values", {{"empty", ""}, {"", ""}, {"", "v"}}, "empty=&=&=v"},
    {"no fields", {}, ""},
};

TEST_F(NetTest, FormPostSendsTheStandardEncodingInOrder) {
    attach();
    for (const auto& c : kFormCases) {
        SCOPED_TRACE(c.what);
        // Checks the encoder by itself first, so a failure here is told apart from one in sending.
        EXPECT_EQ(engine::formEncode(c.fields), c.body);
        auto req = http().postForm(server.url("/form"), c.fields);
        ASSERT_TRUE(finish(req).done);
        EXPECT_TRUE(req->ok()) << req->error();
        EXPECT_EQ(req->text(), "thanks");
        auto got = server.received();
        ASSERT_FALSE(got.empty());
        // The server keeps requests from earlier cases as well; this case's request has finished,
        // so it is the last entry.
        EXPECT_EQ(got.back().method, "POST");
        EXPECT_EQ(got.back().contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(got.back().body, c.body);
    }
}

}  // namespace
}  // namespace nettest

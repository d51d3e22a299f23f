// Submissions against a leaderboard server on 127.0.0.1 that the test starts: the exact form
// the server gets, the notices for every outcome, and the star rating at the moment of sending.
#include <gtest/gtest.h>

#include "frontend/store.h"
#include "leaderboard/record_date.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "shop_fixture.h"
#include "support/http_server.h"

using namespace shoptest;
using support::HttpServer;

namespace {

// The outcome tests compare these texts whole, so a change of wording in the panel has to be made
// here as well.
constexpr const char* kTryLater = "Please try after sometime...";
constexpr const char* kSubmitted = "Submit Score Successfully!!!";

// The maker's leaderboard server as the panel meets it: POST /savescore.aspx answered with a
// chosen status and text.
struct ScoreServer : HttpServer {
    // The call is qualified because the parameter named answer hides the inherited function of
    // that name.
    explicit ScoreServer(int status = 200, std::string answer = "1") {
        HttpServer::answer("POST", "/savescore.aspx", status, std::move(answer));
    }
    // The submissions only: the game's ad engine asks the same server for its configuration.
    std::vector<support::Request> submissions() const {
        // The filter works on the list got here, so the size checks in the tests count posts to
        // the score page and nothing else.
        auto all = received();
        std::erase_if(all, [](const support::Request& r) { return r.path != "/savescore.aspx"; });
        return all;
    }
};

class SubmitSendTest : public ShopTest {
  protected:
    // The panel open for a new best of the given coins, against the server at base.
    void openPanel(const std::string& base, int coins, const std::string& name = "") {
        // The coins, the device id and the stored name are in place before launch(), because the
        // panel reads the saved name at its start. SetStart comes last and takes store::coin as
        // the score.
        game(base);
        store::coin = coins;
        e().device().uniqueIdentifier = "d3v1ce-42";
        if (!name.empty()) prefs().setString("NameId", name);
        launch();
        obj("Panel - SubmitBoard").setActive(true);
        drive("call \"UI Root\" SetStart");
    }
    // The OK button is the sign that a request has ended, well or badly, so tests wait on it first
    // and look at the notice afterwards. A submission stopped before sending does not show it.
    bool finished() { return showing("OkName"); }
};

TEST_F(SubmitSendTest, TheServerGetsTheSevenFieldsInOrder) {
    ScoreServer server;
    openPanel(server.base(), 1730);
    press("Icon_7");
    typeName("Zoë Q");
    // The clock is set just before the press so that the date field can be compared as fixed text.
    // The single-digit month, day and second also show that each is padded to two digits.
    e().clock().set(engine::DateTime::fromFields(2026, 3, 4, 21, 5, 9));
    engine::log::Capture log;
    press("SubmitButton");

    // These checks run before any waiting: the press alone has to put up the notice and take away
    // the controls that could change or repeat the submission.
    EXPECT_TRUE(showing("NoticeBoardText"));
    EXPECT_EQ(text("NoticeBoardText"), "Submitting Score...");
    EXPECT_FALSE(showing("Icon List"));
    EXPECT_FALSE(showing("NameSprite"));
    EXPECT_FALSE(showing("SubmitButton"));
    EXPECT_FALSE(showing("EditName"));
    EXPECT_TRUE(showing("DefaultNameText"));
    EXPECT_EQ(text("DefaultNameText"), "Zoë Q");
    EXPECT_EQ(log.count("NameIdZoë Q"), 1) << log.text();
    EXPECT_EQ(storedText("NameId"), "Zoë Q");
    EXPECT_EQ(storedText("ScoreId"), "1730");

    ASSERT_TRUE(runUntil([&] { return finished(); }));
    EXPECT_EQ(text("NoticeBoardText"), kSubmitted);
    auto got = server.submissions();
    // The assertion stops the test here on an empty list, because the lines below index got[0].
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/savescore.aspx");
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    // The whole body is compared, so order and encoding both count: the space becomes +, ë becomes
    // its two UTF-8 bytes C3 AB, and the slashes and colons of the date become %2F and %3A. The
    // icon is the 7 pressed above, and 1730 coins give 3 stars.
    EXPECT_EQ(got[0].body,
              "gameid=1048&name=Zo%C3%AB+Q&score=1730&iconid=7&star=3&uid=d3v1ce-42"
              "&date=03%2F04%2F2026+21%3A05%3A09");
    // The leaderboard reads the date back as the moment of sending.
    auto back = leaderboard::parseRecordDate("03/04/2026 21:05:09");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ticks, engine::DateTime::fromFields(2026, 3, 4, 21, 5, 9).ticks);
}

// The score is taken at SetStart and the stars at the press, so changing the coins between the two
// shows which value each field uses.
TEST_F(SubmitSendTest, TheStarsFollowTheCoinsAtTheMomentOfSending) {
    struct Case {
        int coins;
        const char* star;
    };
    // The rows sit on the edges of the ranges: 500 still gives 1 and 501 gives 2, 4000 gives 4 and
    // 4001 gives 5. Zero coins give 5, not 1.
    const Case cases[] = {{0, "5"},    {1, "1"},    {500, "1"}, {501, "2"},
                          {4000, "4"}, {4001, "5"}, {4500, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Each row gets a fresh game and a fresh server, so a count of one submission belongs to
        // that row alone.
        restart();
        ScoreServer server;
        openPanel(server.base(), 2500, "Ann");
        store::coin = c.coins;  // the score stays the one SetStart took
        press("SubmitButton");
        ASSERT_TRUE(runUntil([&] { return finished(); }));
        auto got = server.submissions();
        ASSERT_EQ(got.size(), 1u);
        // The & on both sides makes the match cover the whole field, so a score of 25000 would not
        // pass for 2500.
        EXPECT_NE(got[0].body.find("&score=2500&"), std::string::npos) << got[0].body;
        EXPECT_NE(got[0].body.find(std::string("&star=") + c.star + "&"), std::string::npos)
            << got[0].body;
    }
}

TEST_F(SubmitSendTest, AnyAnswerWithoutAnErrorIsASuccess) {
    struct Case {
        int status;
        const char* answer;
        const char* notice;
    };
    // The status decides and the text does not: an empty answer and "NA" with status 200 are
    // successes, while 400, 404, 429 and 500 share one notice whatever they say.
    const Case cases[] = {{200, "1", kSubmitted},
                          {200, "", kSubmitted},
                          {200, "NA", kSubmitted},
                          {500, "Server Error", kTryLater},
                          {404, "Not Found", kTryLater},
                          // The leaderboard server's refusals are failures too.
                          {400, "name: it contains \",\"", kTryLater},
                          {429, "too many submissions; try again in 30 s", kTryLater}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.answer);
        restart();
        ScoreServer server(c.status, c.answer);
        openPanel(server.base(), 900, "Ann");
        press("SubmitButton");
        ASSERT_TRUE(runUntil([&] { return finished(); }));
        EXPECT_EQ(text("NoticeBoardText"), c.notice);
        // A failed submission is posted once too; the panel does not send it again by itself.
        EXPECT_EQ(server.submissions().size(), 1u);
    }
}

TEST_F(SubmitSendTest, AServerThatIsDownGetsTheTryLaterNotice) {
    openPanel(support::closedBase(), 900, "Ann");
    press("SubmitButton");
    ASSERT_TRUE(runUntil([&] { return finished(); }));
    EXPECT_EQ(text("NoticeBoardText"), kTryLater);
    EXPECT_TRUE(showing("OkName"));
    frames(60);  // nothing is retried
    EXPECT_EQ(text("NoticeBoardText"), kTryLater);
}

TEST_F(SubmitSendTest, RefusedKeysNeverReachTheServer) {
    ScoreServer server;
    openPanel(server.base(), 900);
    typeName("Jo#,Jo,#");
    // Typing adds to what the box holds. The first call leaves JoJo, which is 4 characters, so 20
    // more fit and the name ends at t.
    typeName("abcdefghijklmnopqrstuvwxyz");  // the box is full at 24
    press("SubmitButton");
    ASSERT_TRUE(runUntil([&] { return finished(); }));
    auto got = server.submissions();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].body.find("&name=JoJoabcdefghijklmnopqrst&"), std::string::npos)
        << got[0].body;
}

TEST_F(SubmitSendTest, ANameSetAroundTheBoxIsCheckedAgainBeforeSending) {
    ScoreServer server;
    openPanel(server.base(), 900);
    typeName("ok");
    drive("call \"UI Root\" SetStart");
    // Writing to the label goes past the key filter, which leaves the check made at the press as
    // the only one that can stop the comma.
    obj("NameText").get<engine::Label>()->text = "Al,ice";  // not typed: no check on the way
    engine::log::Capture log;
    press("SubmitButton");
    // No OK button is expected here, so there is nothing to wait for; a fixed run of frames gives
    // a wrongly sent request time to arrive.
    frames(30);
    EXPECT_TRUE(server.submissions().empty());
    EXPECT_TRUE(showing("NameHint"));
    EXPECT_EQ(log.count("the name \"Al,ice\" cannot be sent: it contains \",\""), 1) << log.text();
    EXPECT_EQ(storedText("NameId"), "Enter Name");
}

// After a submission, SetStart takes the new score and hides the notice and the OK button, but the
// submit button and the icon list stay hidden, so the same panel offers no second submission.
TEST_F(SubmitSendTest, ASecondSetStartResetsTheNoticeButNotTheSentState) {
    ScoreServer server;
    openPanel(server.base(), 900, "Ann");
    press("SubmitButton");
    ASSERT_TRUE(runUntil([&] { return finished(); }));
    store::coin = 1200;
    drive("call \"UI Root\" SetStart");
    EXPECT_EQ(text("ScoreText"), "1200");
    EXPECT_FALSE(showing("NoticeBoardText"));
    EXPECT_FALSE(showing("OkName"));
    EXPECT_FALSE(showing("SubmitButton"));
    EXPECT_FALSE(showing("Icon List"));
    EXPECT_TRUE(showing("DefaultNameText"));
}

}  // namespace

// The leaderboard through real HTTP on both backends: what a submission stores, what the game
// downloads, and every submission the server refuses.
#include <regex>

#include "board_reader.h"
#include "server_fixture.h"

namespace {

using namespace servertest;
using Records = std::vector<std::vector<std::string>>;

class BoardTest : public ServerTest {
  protected:
    // The board as the given device sees it, already cut into records and fields. With no answer
    // at all the test fails and gets an empty board.
    Records records(const std::string& uid) {
        auto r = board(uid);
        EXPECT_TRUE(r);
        if (!r) return {};
        EXPECT_EQ(r->status, 200) << r->body;
        return readBoard(r->body);
    }
    // Submits and insists on a 200. The ASSERTs leave only this helper, not the test that called
    // it, so a refused submission is followed by the test's own checks. Fields that are not given
    // are filled in by submit.
    void accepted(std::initializer_list<std::pair<std::string, std::string>> fields) {
        auto r = submit(fields);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
    }
};
SERVER_BACKENDS(BoardTest);

TEST_P(BoardTest, ARecordComesBackInTheAnswerGrammarWithTheDateAsSent) {
    const std::string date = "3/4/2026 9:05:09";  // short forms parse and are kept as sent
    accepted({{"name", "Zoë Q"},
              {"score", "1730"},
              {"iconid", "7"},
              {"star", "3"},
              {"uid", "d3v1ce-42"},
              {"date", recordDate()}});
    auto got = records("d3v1ce-42");
    ASSERT_EQ(got.size(), 1u);
    // The order of the answer is not that of the form: score, name, star, icon id, uid, country,
    // its short form, date. An unknown country is sent as a single space in both of its fields.
    EXPECT_EQ(got[0], (std::vector<std::string>{"1730", "Zoë Q", "3", "7", "d3v1ce-42", " ", " ",
                                                recordDate()}));
    accepted({{"uid", "other"}, {"date", date}});
    EXPECT_EQ(records("other").at(1).at(7), date);
}

TEST_P(BoardTest, NoRecordsIsNA) {
    auto r = board("nobody");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "NA");
}

// Yesterday's submissions go 500, 900, 700, 900. The second replaces the first as a whole, with
// its name, icon and date; the lower one and the equal one change nothing. Today's 50 is kept
// although it is far lower, because each day has its own record.
TEST_P(BoardTest, OneRecordPerDevicePerDayKeepsThatDaysBest) {
    accepted({{"score", "500"}, {"name", "First"}, {"date", recordDate(1, 8)}});
    accepted({{"score", "900"}, {"name", "Better"}, {"iconid", "9"}, {"date", recordDate(1, 9)}});
    accepted({{"score", "700"}, {"name", "Worse"}, {"date", recordDate(1, 10)}});
    accepted({{"score", "900"}, {"name", "Equal"}, {"date", recordDate(1, 11)}});
    accepted({{"score", "50"}, {"name", "Today"}, {"date", recordDate(0, 1)}});
    auto got = records("dev-a");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0][0], "900");
    EXPECT_EQ(got[0][1], "Better");
    EXPECT_EQ(got[0][3], "9");
    EXPECT_EQ(got[0][7], recordDate(1, 9));
    EXPECT_EQ(got[1][1], "Today");
}

TEST_P(BoardTest, RankingIsByScoreThenTheEarlierRecord) {
    accepted({{"uid", "u1"}, {"name", "Late"}, {"score", "300"}});
    accepted({{"uid", "u2"}, {"name", "Top"}, {"score", "800"}});
    accepted({{"uid", "u3"}, {"name", "Low"}, {"score", "10"}});
    // Received later than "Late" with the same score: ranks after it.
    server().service().shiftClock(std::chrono::seconds(5));
    accepted({{"uid", "u4"}, {"name", "Later"}, {"score", "300"}});
    // Shifts add up, so this puts the clock back to where it was before the board is read.
    server().service().shiftClock(-std::chrono::seconds(5));
    std::vector<std::string> names;
    for (const auto& r : records("u1"))
        names.push_back(r[1]);
    EXPECT_EQ(names, (std::vector<std::string>{"Top", "Late", "Later", "Low"}));
}

TEST_P(BoardTest, OnlyTheAskingDeviceSeesItsOwnUidOthersSeeAStableKeyedHash) {
    accepted({{"uid", "mine"}, {"score", "2"}});
    accepted({{"uid", "theirs"}, {"score", "1"}});
    auto asMine = records("mine");
    // The same two rows seen from both sides. "mine" has the higher score and is row 0 in each, so
    // the uid field can be compared row by row.
    auto asTheirs = records("theirs");
    ASSERT_EQ(asMine.size(), 2u);
    EXPECT_EQ(asMine[0][4], "mine");
    EXPECT_TRUE(std::regex_match(asMine[1][4], std::regex("[0-9a-f]{32}"))) << asMine[1][4];
    EXPECT_EQ(asTheirs[1][4], "theirs");
    // A device without a record asks here, so neither row is its own. The hash of "mine" has to
    // equal the one "theirs" was given, which means it does not depend on who asks.
    EXPECT_EQ(asTheirs[0][4], records("third")[0][4]);  // the same stand-in for everybody
    // The raw answer is searched too, so the uid can't slip through in some other field that lies
    // between separators.
    auto body = board("theirs")->body;
    EXPECT_EQ(body.find("##mine##"), std::string::npos) << body;
}

TEST_P(BoardTest, OnlyRecordsReceivedInTheLast32DaysAreSent) {
    // 32 days are 768 hours. "old" is received 769 hours back; after the shift of two hours
    // "just-in" is received 767 hours back; the last shift of 767 hours returns to the present.
    // One record is thus an hour over the limit and the other an hour within it.
    server().service().shiftClock(-std::chrono::hours(24 * 32 + 1));
    accepted({{"uid", "old"}, {"date", recordDate(33)}});
    server().service().shiftClock(std::chrono::hours(2));
    accepted({{"uid", "just-in"}, {"date", recordDate(32)}});
    server().service().shiftClock(std::chrono::hours(24 * 32 - 1));
    // Asked as "old", whose own row would show its uid in clear. A uid of 32 characters therefore
    // proves that the row left is the other one.
    auto got = records("old");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][4].size(), 32u);  // only "just-in", hashed
}

TEST_P(BoardTest, AtMostMaxRecordsAreSentTheBestOnes) {
    auto config = testConfig();
    config.maxRecords = 3;
    server().service().reload(config);
    for (int i = 1; i <= 5; ++i)
        accepted({{"uid", "u" + std::to_string(i)}, {"score", std::to_string(i * 10)}});
    // The scores are 10 to 50, so the three best are 50, 40 and 30. u1 has the lowest and asks
    // itself: its own record is not added beyond the limit.
    auto got = records("u1");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2][0], "30");
}

TEST_P(BoardTest, TheCountryComesFromTheOperatorsAddressRanges) {
    auto config = server::parseConfig(R"({"trust_forwarded_for": true, "countries": [
        {"network": "10.0.0.0/8", "country": "Testland", "short": "TL"}]})",
                                      "f.json");
    // This configuration is parsed afresh and does not start from testConfig, so the cache is
    // switched off by hand; otherwise the second board read could miss what was just stored.
    config.boardCacheMs = 0;
    server().service().reload(config);
    // Posts directly instead of through submit because the address has to travel in a header.
    auto from = [&](const std::string& address, const std::string& uid) {
        std::string body = form({{"gameid", "1048"},
                                 {"name", "Ann"},
                                 {"score", "1"},
                                 {"iconid", "1"},
                                 {"star", "1"},
                                 {"uid", uid},
                                 {"date", recordDate()}});
        return server()
            .post("/savescore.aspx", body, "application/x-www-form-urlencoded",
                  {{"X-Forwarded-For", address}})
            ->status;
    };
    ASSERT_EQ(from("10.1.2.3", "in-range"), 200);
    ASSERT_EQ(from("192.0.2.7", "elsewhere"), 200);
    std::map<std::string, std::pair<std::string, std::string>> countries;
    for (const auto& r : records("in-range"))
        countries[r[4]] = {r[5], r[6]};
    EXPECT_EQ(countries["in-range"], (std::pair<std::string, std::string>{"Testland", "TL"}));
    for (const auto& r : records("elsewhere")) {
        // The other device's uid is hashed in this answer, so only the asking device's row can be
        // found by name.
        if (r[4] != "elsewhere") continue;
        EXPECT_EQ(r[5] + r[6], "  ");  // one blank each
    }
}

TEST_P(BoardTest, ACachedBoardIsAtMostItsAgeOld) {
    auto config = testConfig();
    config.boardCacheMs = 1000;
    server().service().reload(config);
    accepted({{"uid", "u1"}});
    ASSERT_EQ(records("u1").size(), 1u);
    // Stored at once, but the board read for u1 just before is still within its 1000 ms, so u2
    // does not see its own record yet.
    accepted({{"uid", "u2"}});
    EXPECT_EQ(records("u2").size(), 1u);  // the board read a moment ago
    EXPECT_EQ(records("u2")[0][4].size(), 32u) << "u1's row is hashed for u2 as well";
    // One millisecond past the permitted age, so the next request has to read the records again
    // and finds both.
    server().service().shiftClock(std::chrono::milliseconds(1001));
    EXPECT_EQ(records("u2").size(), 2u);
    server().service().shiftClock(-std::chrono::milliseconds(1001));
}

TEST_P(BoardTest, EveryBadSubmissionIsRefusedNamingTheFieldAndNothingIsStored) {
    struct Case {
        std::pair<std::string, std::string> field;
        const char* answer;
    };
    const std::string uid65(65, 'u');
    // Each case replaces one field of a submission that would be accepted. Many lie just past a
    // limit: a score of 1000000001, icon 0 or 11, star 6, a name of 25 characters, a uid of 65
    // bytes. 02/30/2026 has the right form but is no day of the calendar.
    const Case cases[] = {
        {{"gameid", "9999"}, "gameid: unknown game"},
        {{"score", "-1"}, "score: not a decimal integer in 0 ... 1000000000"},
        {{"score", "1000000001"}, "score: not a decimal integer in 0 ... 1000000000"},
        {{"score", "12.5"}, "score: not a decimal integer in 0 ... 1000000000"},
        {{"score", ""}, "score: not a decimal integer in 0 ... 1000000000"},
        {{"iconid", "0"}, "iconid: not a decimal integer in 1 ... 10"},
        {{"iconid", "11"}, "iconid: not a decimal integer in 1 ... 10"},
        {{"star", "6"}, "star: not a decimal integer in 1 ... 5"},
        {{"date", "2026-12-25T10:00:00"}, "date: not a date as \"MM/dd/yyyy HH:mm:ss\""},
        {{"date", "02/30/2026 10:00:00"}, "date: not a date as \"MM/dd/yyyy HH:mm:ss\""},
        {{"name", ""}, "name: it is empty"},
        {{"name", std::string(25, 'x')}, "name: it has 25 characters, at most 24 are allowed"},
        {{"name", "\xc3("}, "name: it is not UTF-8 text"},
        {{"name", "a#b"}, "name: it contains \"#\""},
        {{"name", "a,b"}, "name: it contains \",\""},
        {{"name", "a\nb"}, "name: it contains a control character"},
        {{"uid", ""}, "uid: empty"},
        {{"uid", uid65}, "uid: longer than 64 bytes"},
        {{"uid", "a##b"}, "uid: only printable ASCII without spaces, \"#\" or \",\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.first + "=" + c.field.second);
        auto r = submit({c.field});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(r->body, c.answer);
    }
    for (const char* missing : {"gameid", "name", "score", "iconid", "star", "uid", "date"}) {
        std::string body = form({{"gameid", "1048"},
                                 {"name", "Ann"},
                                 {"score", "1"},
                                 {"iconid", "1"},
                                 {"star", "1"},
                                 {"uid", "x"},
                                 {"date", recordDate()}});
        // Matches the field with the "&" before it, or at the start of the body, so a name is only
        // found where a field begins. Taking out a leading gameid leaves a body that starts with
        // "&", and the answer must still be that gameid is missing.
        std::regex field(std::string("(^|&)") + missing + "=[^&]*");
        auto r = post("/savescore.aspx", std::regex_replace(body, field, ""));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(r->body, std::string(missing) + ": missing");
    }
    // Counted in the storage itself after all the refusals, because a board would leave out
    // records by game and age.
    EXPECT_EQ(server().storage().recordCount(), 0);
}

TEST_P(BoardTest, AFormThatIsNotOneIsRefused) {
    struct Case {
        std::string body, type;
        int status;
        const char* answer;
    };
    // The first two bodies are of the right type but can't be read as a form, which is a 400. The
    // third is refused for its content type alone, with a 415.
    const Case cases[] = {
        {"gameid=1048&uid=%zz", "application/x-www-form-urlencoded", 400,
         "the form has a broken %-escape"},
        {"gameid=1048&uid=a&uid=b", "application/x-www-form-urlencoded", 400,
         "field \"uid\" is given twice"},
        {"{\"gameid\":\"1048\"}", "application/json", 415,
         "the body must be application/x-www-form-urlencoded"},
    };
    for (const Case& c : cases) {
        auto r = server().post("/getscore.aspx", c.body, c.type);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << c.body;
        EXPECT_EQ(r->body, c.answer) << c.body;
    }
}

TEST_P(BoardTest, TheDownloadRefusesAnUnknownGameAndABadUid) {
    // A uid is checked on the download as on a submission: the second request names no device and
    // is refused.
    EXPECT_EQ(board("dev-a", "77")->body, "gameid: unknown game");
    EXPECT_EQ(board("")->status, 400);
}

TEST_P(BoardTest, MoreThan20SubmissionsAMinuteFromOneUidOrOneAddressAre429) {
    auto config = testConfig();
    config.submissionsPerMinute = 20;
    config.trustForwardedFor = true;  // so the test can speak from many addresses
    server().service().reload(config);
    auto from = [&](const std::string& address, const std::string& uid) {
        std::string body = form({{"gameid", "1048"},
                                 {"name", "Ann"},
                                 {"score", "1"},
                                 {"iconid", "1"},
                                 {"star", "1"},
                                 {"uid", uid},
                                 {"date", recordDate()}});
        // Every request has the same first address in the header and only the last one varies.
        // Were the first one counted, the second loop below would be refused at once, so the limit
        // has to go by the last.
        auto r = server().post("/savescore.aspx", body, "application/x-www-form-urlencoded",
                               {{"X-Forwarded-For", "192.0.2.1, " + address}});
        EXPECT_TRUE(r);
        return r ? *r : httplib::Response{};
    };
    // One uid from twenty different addresses uses up the uid's share. The next submission comes
    // from yet another address, so only the uid can be the reason for its 429.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(from("10.0.0." + std::to_string(i), "busy").status, 200) << i;
    auto r = from("10.0.1.1", "busy");
    EXPECT_EQ(r.status, 429);
    // Finding the text at position 0 means that the answer begins with it; the seconds that follow
    // vary.
    EXPECT_EQ(r.body.rfind("too many submissions; try again in ", 0), 0u) << r.body;
    int wait = std::stoi(r.get_header_value("Retry-After"));
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 60);

    // Now the other way round: twenty uids from one address. A new uid is refused there and
    // accepted from the neighbouring address, so the address alone was the reason.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(from("10.0.2.2", "device-" + std::to_string(i)).status, 200) << i;
    EXPECT_EQ(from("10.0.2.2", "a-new-device").status, 429);
    EXPECT_EQ(from("10.0.2.3", "a-new-device").status, 200);

    // A raised limit lets the same device in again at once.
    config.submissionsPerMinute = 1000;
    server().service().reload(config);
    EXPECT_EQ(from("10.0.1.1", "busy").status, 200);
}

TEST_P(BoardTest, AForwardedAddressIsIgnoredUnlessTheConfigTrustsIt) {
    auto config = testConfig();
    config.submissionsPerMinute = 2;
    server().service().reload(config);
    // Empty bodies are refused with 400 but still count towards the limit of two. The third
    // request gets 429 instead of 400, so the limit is checked before the form's fields.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(server()
                      .post("/savescore.aspx", "", "application/x-www-form-urlencoded",
                            {{"X-Forwarded-For", "10.9.9." + std::to_string(i)}})
                      ->status,
                  400);
    auto r = server().post("/savescore.aspx", "", "application/x-www-form-urlencoded",
                           {{"X-Forwarded-For", "10.9.9.9"}});
    EXPECT_EQ(r->status, 429);  // all three came from 127.0.0.1
}

}  // namespace

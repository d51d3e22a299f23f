// The leaderboard answer's grammar: records in the order received, the fields each one needs,
// and one broken record failing the whole answer.
#include <gtest/gtest.h>

#include <variant>

#include "leaderboard/leaderboard_answer.h"
#include "protocol/board_answer.h"

namespace {

using leaderboard::AnswerFailure;
using leaderboard::BoardRecord;
using leaderboard::parseBoardAnswer;

const char* kDate = "03/04/2026 10:00:00";

// A parse failure is reported without stopping the test and yields an empty list, so callers check
// the size before they index.
std::vector<BoardRecord> records(std::string_view text) {
    auto a = parseBoardAnswer(text);
    if (auto* f = std::get_if<AnswerFailure>(&a)) ADD_FAILURE() << text << ": " << f->why;
    auto* r = std::get_if<std::vector<BoardRecord>>(&a);
    return r ? *r : std::vector<BoardRecord>{};
}

TEST(BoardAnswer, RecordsKeepTheServersOrderAndTheirFields) {
    // Two hashes part fields and six part records. The third record sends its empty name and
    // countries as single spaces.
    auto r = records(std::string("900##Ann##4##7##u1##India##IN##") + kDate + "######" +
                     "850##Bo b##2##12##u2##Nepal##NP##" + kDate + "######" +
                     "-3## ##0##-1##u3## ## ##" + kDate);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].score, "900");
    EXPECT_EQ(r[0].name, "Ann");
    EXPECT_EQ(r[0].stars, 4);
    EXPECT_EQ(r[0].icon, 7);
    EXPECT_EQ(r[0].country, "India");
    EXPECT_EQ(r[0].countryShort, "IN");
    EXPECT_EQ(r[0].date, kDate);
    // The record's own text is kept as received, without the six hashes that followed it.
    EXPECT_EQ(r[0].text, std::string("900##Ann##4##7##u1##India##IN##") + kDate);
    EXPECT_EQ(r[1].name, "Bo b");
    EXPECT_EQ(r[1].icon, 12);  // out of range is the row's business, not the grammar's
    EXPECT_EQ(r[2].score, "-3");
    EXPECT_EQ(r[2].name, " ");  // an empty field comes as one space
    EXPECT_EQ(r[2].stars, 0);
    EXPECT_EQ(r[2].icon, -1);
}

// Six hashes become a comma first, then any three left are dropped, and only then do pairs split
// the fields. Nine hashes between two records therefore turn into a comma and three hashes, and
// the three vanish. In "1###0" the three go before the split, which leaves the score "10";
// splitting on pairs first would have cut it after the 1.
TEST(BoardAnswer, SeparatorsAreReadInTheirOrder) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> scores;
    };
    // Starts at the separator after the score, so each case puts its own score in front.
    const std::string rec = std::string("##N##5##1##u##C##C##") + kDate;
    const Case cases[] = {
        {"a single record", "1" + rec, {"1"}},
        {"\",\" also parts records", "1" + rec + "," + "2" + rec, {"1", "2"}},
        {"\"###\" is dropped after \"######\" became \",\"",
         "1" + rec + "###" + "######" + "2" + rec,
         {"1", "2"}},
        {"\"###\" inside a field is dropped", "1###0" + rec, {"10"}},
        {"fields after the eighth are ignored", "1" + rec + "##extra##more", {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = records(c.text);
        std::vector<std::string> got;
        for (auto& x : r)
            got.push_back(x.score);
        EXPECT_EQ(got, c.scores);
    }
}

TEST(BoardAnswer, NoDataOrOneBrokenRecordFailsTheWholeAnswer) {
    const std::string good = std::string("1##N##5##1##u##C##C##") + kDate;
    struct Case {
        std::string text;
        const char* why;
    };
    // A separator at the end opens a second record that is empty, and splitting an empty text
    // still gives one field, hence "has 1 fields". The eleven-digit icon is all digits but does
    // not fit a 32-bit int.
    const Case cases[] = {
        {"NA", "\"NA\""},
        {"", "empty"},
        {good + "######" + "2##N##5##1##u##C##C", "record 2: has 7 fields of the 8 needed"},
        {good + "######", "record 2: has 1 fields"},  // a separator at the end
        {"1##N##five##1##u##C##C##" + std::string(kDate), "record 1: the stars \"five\""},
        {"1##N##5## ##u##C##C##" + std::string(kDate), "record 1: the icon \" \""},
        {"1##N##5##3.5##u##C##C##" + std::string(kDate), "the icon \"3.5\""},
        {"1##N##5##99999999999##u##C##C##" + std::string(kDate), "the icon \"99999999999\""},
        {"1##N##++5##1##u##C##C##" + std::string(kDate), "the stars \"++5\""},
        {"the server is down", "record 1: has 1 fields"},
    };
    for (const Case& c : cases) {
        auto a = parseBoardAnswer(c.text);
        // Points into the parsed answer, which therefore has to stay a named variable while the
        // reason is read.
        auto* f = std::get_if<AnswerFailure>(&a);
        ASSERT_TRUE(f) << c.text;
        EXPECT_NE(f->why.find(c.why), std::string::npos) << c.text << " -> " << f->why;
    }
}

// An empty field has to be written as a space. The second record has two empty countries side by
// side: written as nothing, the three separators around them would join into six hashes and read
// as the end of the record.
TEST(BoardAnswer, WhatTheServerWritesReadsBackFieldForField) {
    const std::vector<protocol::BoardRecord> sent = {
        {9000, "Zoë Q", 4, 7, "dev-1", "India", "IN", kDate},
        {850, "", 5, 10, "dev-2", "", "", kDate},  // empty fields side by side
        {12, "A#B,C", 1, 1, "dev-3", "Indonesia", "ID", kDate},
    };
    auto got = records(protocol::writeBoardAnswer(sent));
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        // Scores stay text on the reading side, while stars and icons are parsed to numbers.
        EXPECT_EQ(got[i].score, std::to_string(sent[i].score));
        EXPECT_EQ(got[i].stars, sent[i].star);
        EXPECT_EQ(got[i].icon, sent[i].icon);
        EXPECT_EQ(got[i].date, sent[i].date);
        EXPECT_TRUE(leaderboard::ownRecord(got[i], sent[i].uid)) << i;
    }
    EXPECT_EQ(got[0].name, "Zoë Q");
    EXPECT_EQ(got[1].name, " ");
    EXPECT_EQ(got[1].country, " ");
    // Hashes and commas are taken out of a name on the way, since a comma left in would start a
    // new record.
    EXPECT_EQ(got[2].name, "ABC");
    EXPECT_EQ(got[2].countryShort, "ID");
    // A board without records reads back as a failure, not as an empty list.
    auto none = parseBoardAnswer(protocol::writeBoardAnswer({}));
    EXPECT_TRUE(std::holds_alternative<AnswerFailure>(none));
}

TEST(BoardAnswer, TheOwnRecordHasTheUidAsAWholeField) {
    auto r = records(std::string("1##Ann##5##1##dev-7##C##C##") + kDate);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(leaderboard::ownRecord(r[0], "dev-7"));
    // A prefix and a suffix of the real uid: a plain substring search would accept both.
    EXPECT_FALSE(leaderboard::ownRecord(r[0], "dev"));
    EXPECT_FALSE(leaderboard::ownRecord(r[0], "ev-7"));
    EXPECT_FALSE(leaderboard::ownRecord(r[0], "other"));
}

}  // namespace

// The texts a submission is made of: the record date that the leaderboard reads back, the name
// rules that keep the board's answer parseable, and the star bands.
#include <gtest/gtest.h>

#include "leaderboard/record_date.h"
#include "leaderboard/score_form.h"
#include "protocol/player_name.h"

namespace {

using engine::DateTime;
using leaderboard::formatRecordDate;
using leaderboard::parseRecordDate;

// Each row is checked both ways: the date must format to the text, and the text must parse to the
// same ticks. The rows take in midnight, a leap day and year 1, which is padded to 0001.
TEST(RecordDate, WrittenMonthFirstWithTwoDigitFieldsAndReadBackToTheSecond) {
    struct Case {
        DateTime at;
        const char* text;
    };
    const Case cases[] = {
        {DateTime::fromFields(2026, 12, 22, 23, 59, 7), "12/22/2026 23:59:07"},
        {DateTime::fromFields(2026, 3, 4, 0, 0, 0), "03/04/2026 00:00:00"},
        {DateTime::fromFields(2024, 2, 29, 9, 5, 1), "02/29/2024 09:05:01"},
        {DateTime::fromFields(1, 1, 1, 0, 0, 0), "01/01/0001 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatRecordDate(c.at), c.text);
        auto back = parseRecordDate(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->ticks, c.at.ticks) << c.text;
    }
    // Fractions of a second are not written.
    EXPECT_EQ(formatRecordDate(DateTime::fromFields(2026, 1, 2, 3, 4, 5).addSeconds(0.75)),
              "01/02/2026 03:04:05");
}

// Reading is looser than writing: month 1, day 2 and hour 3 pass without their leading zeros,
// though formatRecordDate would write 01/02/2026 03:04:05.
TEST(RecordDate, ShortMonthDayAndHourAreRead) {
    auto t = parseRecordDate("1/2/2026 3:04:05");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ticks, DateTime::fromFields(2026, 1, 2, 3, 4, 5).ticks);
}

// Some texts have a field out of range, such as hour 24 or 29 February in 2026, which is no leap
// year. Others have the wrong shape, such as a two-digit year, missing seconds, trailing text or a
// second space.
TEST(RecordDate, TextsThatNameNoDateInThisFormAreRefused) {
    const char* bad[] = {"",
                         "13/01/2026 10:00:00",
                         "00/10/2026 10:00:00",
                         "02/29/2026 10:00:00",
                         "04/31/2026 10:00:00",
                         "12/22/2026 24:00:00",
                         "12/22/2026 10:60:00",
                         "12/22/2026 10:00:60",
                         "12/22/26 10:00:00",
                         "12/22/2026 10:00",
                         "12/22/2026 10:00:00 PM",
                         "12/22/2026T10:00:00",
                         "2026-12-22T10:00:00",
                         "22.12.2026 10:00:00",
                         "12/22/2026  10:00:00"};
    for (const char* text : bad)
        EXPECT_FALSE(parseRecordDate(text)) << '"' << text << '"';
}

TEST(PlayerName, OnlyNamesThatKeepTheBoardParseableAreAccepted) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"Zoë Q", true},
        {std::string(24, 'x'), true},
        {[] {
             std::string s;
             // Each é takes two bytes in UTF-8, so this name is 48 bytes long but only 24
             // characters, which still fits.
             for (int i = 0; i < 24; ++i)
                 s += "é";
             return s;
         }(),
         true},  // characters are counted, not bytes
        {std::string(25, 'x'), false},
        {"", false},
        {"#1", false},
        {"a,b", false},
        {"\xc3", false},       // a cut UTF-8 sequence
        {"Enter Name", true},  // a valid text; the panel reads it as "no name yet"
    };
    // nameProblem gives nothing for a good name and a message for a bad one, hence the negation.
    for (const Case& c : cases)
        EXPECT_EQ(!protocol::nameProblem(c.name), c.ok) << '"' << c.name << '"';
    EXPECT_EQ(*protocol::nameProblem(std::string(30, 'x')),
              "it has 30 characters, at most 24 are allowed");
}

TEST(StarRating, BandsOfCoins) {
    struct Case {
        int coins, stars;
    };
    // The bands are tested at their edges: 1 to 500 gives 1 star, 501 to 1000 gives 2, 1001 to
    // 2000 gives 3 and 2001 to 4000 gives 4. From 4001 on it is 5, and so it is for 0 and below.
    const Case cases[] = {{-5, 5},   {0, 5},    {1, 1},    {500, 1},  {501, 2},  {1000, 2},
                          {1001, 3}, {2000, 3}, {2001, 4}, {4000, 4}, {4001, 5}, {1000000, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(leaderboard::starRating(c.coins), c.stars) << c.coins;
}

TEST(ScoreText, OnlyWholeNumbersAreKept) {
    for (const char* ok : {"0", "1730", "-3", "2147483647"})
        EXPECT_TRUE(leaderboard::validScoreText(ok)) << ok;
    // Eleven digits are refused for their size, the others for their form: a lone minus, a
    // separator, a leading space, an exponent.
    for (const char* bad : {"", "-", "12#3", "1,0", " 5", "12345678901", "1e3"})
        EXPECT_FALSE(leaderboard::validScoreText(bad)) << bad;
}

}  // namespace

// The pieces the game and the server share: the leaderboard answer as the game reads it back,
// the calendar day of a record date, and the name rule's UTF-8 and control-character checks.
#include <gtest/gtest.h>

#include "board_reader.h"
#include "protocol/board_answer.h"
#include "protocol/player_name.h"
#include "protocol/record_date.h"
#include "protocol/utf8.h"

namespace {

using protocol::BoardRecord;
using protocol::writeBoardAnswer;
using servertest::readBoard;

// Round trip: records go through writeBoardAnswer, and readBoard splits the text again, so each
// value is compared as the string the game would get. The three records run from every field
// filled to every text field empty.
TEST(BoardAnswer, EveryFieldComesBackWhereTheGameLooksForIt) {
    const std::vector<BoardRecord> records = {
        {.score = 1730,
         .name = "Zoë Q",
         .star = 3,
         .icon = 7,
         .uid = "d3v1ce-42",
         .country = "Germany",
         .countryShort = "DE",
         .date = "03/04/2026 21:05:09"},
        // Country and short form both empty: written side by side they would make "######".
        {.score = 0,
         .name = "Al",
         .star = 5,
         .icon = 10,
         .uid = "ab12",
         .country = "",
         .countryShort = "",
         .date = "1/2/2026 3:04:05"},
        {.score = 999,
         .name = "",
         .star = 1,
         .icon = 1,
         .uid = "",
         .country = "",
         .countryShort = "",
         .date = ""},
    };
    std::string answer = writeBoardAnswer(records);
    // An empty text is expected to travel as a single space, which keeps the separators around it
    // apart. A run of three '#' would mean that some field was written as nothing.
    EXPECT_EQ(answer.find("###"), std::string::npos) << answer;
    auto got = readBoard(answer);
    // ASSERT rather than EXPECT, because the loop below indexes got by the length of want and
    // would read past the end of a short result.
    ASSERT_EQ(got.size(), records.size()) << answer;
    const std::vector<std::vector<std::string>> want = {
        {"1730", "Zoë Q", "3", "7", "d3v1ce-42", "Germany", "DE", "03/04/2026 21:05:09"},
        {"0", "Al", "5", "10", "ab12", " ", " ", "1/2/2026 3:04:05"},
        {"999", " ", "1", "1", " ", " ", " ", " "},
    };
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << answer;
}

TEST(BoardAnswer, NoRecordsIsNA) {
    EXPECT_EQ(writeBoardAnswer({}), "NA");
}

// The separator characters are dropped from a value and the rest stays: "u#1" comes back as "u1"
// and "x,y" as "xy". The name "#,#" has nothing left and so comes back as a space, like an empty
// text.
TEST(BoardAnswer, SeparatorsInAValueSpoilOnlyThatField) {
    auto got = readBoard(writeBoardAnswer({{.score = 5,
                                            .name = "#,#",
                                            .star = 2,
                                            .icon = 3,
                                            .uid = "u#1",
                                            .country = "",
                                            .countryShort = "",
                                            .date = "x,y"},
                                           {.score = 4,
                                            .name = "B",
                                            .star = 2,
                                            .icon = 3,
                                            .uid = "u2",
                                            .country = "",
                                            .countryShort = "",
                                            .date = "d"}}));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::vector<std::string>{"5", " ", "2", "3", "u1", " ", " ", "xy"}));
    // The second record has to keep its place, which shows that the first one's separators shifted
    // nothing after it.
    EXPECT_EQ(got[1][1], "B");
}

// Days count from 1970-01-01 and ignore the time of day, so 23:59:59 on that date is still day 0.
// An hour before it is day -1, where dividing -1 hour by 24 and truncating would give 0.
// 2000-03-01 is 10957 days up to the new year plus 31 and 29, so 11017 also shows that 2000 is a
// leap year.
TEST(RecordDate, CalendarDayNumbers) {
    struct Case {
        protocol::RecordDate date;
        int64_t day;
    };
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},       {{1970, 1, 1, 23, 59, 59}, 0},
        {{1969, 12, 31, 23, 0, 0}, -1},   {{2000, 3, 1, 0, 0, 0}, 11017},
        {{2024, 2, 29, 12, 0, 0}, 19782}, {{2026, 12, 25, 10, 0, 0}, 20812},
        {{1, 1, 1, 0, 0, 0}, -719162},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.date.dayNumber(), c.day) << protocol::formatRecordDate(c.date);
}

TEST(PlayerName, ControlCharactersAndBrokenUtf8AreRefused) {
    struct Case {
        // A std::string and not a pointer, because one of the names holds a NUL byte in the
        // middle.
        std::string name;
        const char* problem;  // nullptr: accepted
    };
    // The NUL case passes its length of 5; without it the string would end at "nul", which has
    // nothing to refuse. DEL is 0x7f, above the printable characters, so a check for bytes below a
    // space would miss it.
    const Case cases[] = {
        {"Zoë 🙂", nullptr},
        {"tab\there", "it contains a control character"},
        {"line\nbreak", "it contains a control character"},
        {std::string("nul\0x", 5), "it contains a control character"},
        {"del\x7f", "it contains a control character"},
        {"\xc3", "it is not UTF-8 text"},              // cut short
        {"\xc0\xaf", "it is not UTF-8 text"},          // overlong "/"
        {"\xed\xa0\x80", "it is not UTF-8 text"},      // a surrogate
        {"\xf4\x90\x80\x80", "it is not UTF-8 text"},  // above U+10FFFF
        {"\x80x", "it is not UTF-8 text"},             // a lone continuation byte
    };
    for (const Case& c : cases) {
        auto why = protocol::nameProblem(c.name);
        // The streamed *why is evaluated just when the expectation fails, and then why holds a
        // value, so an accepted name doesn't dereference an empty optional.
        if (c.problem)
            EXPECT_EQ(why.value_or("accepted"), c.problem) << c.name;
        else
            EXPECT_FALSE(why) << c.name << ": " << *why;
    }
    // The length counts code points, not bytes: these five characters take 1+1+2+1+4 = 9 bytes in
    // UTF-8.
    EXPECT_EQ(protocol::utf8Length("Zoë 🙂"), 5u);
}

}  // namespace

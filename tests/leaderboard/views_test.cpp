// The six views on small answers, on Wednesday 4 March 2026 at 15:00: which records each window
// keeps, the ranks shown, where the player's own row stands, stars and countries.
#include <gtest/gtest.h>

#include "leaderboard/leaderboard_views.h"
#include "leaderboard/record_date.h"

namespace {

using engine::DateTime;
using leaderboard::BoardClock;
using leaderboard::BoardRecord;
using leaderboard::BoardView;
using leaderboard::Period;

// The expected values below lean on this moment: with Wednesday as weekday 3, the current week
// reaches back three whole days to Sunday, and anything over about three and a half days old falls
// in February. Moving it means working the tables out again.
const DateTime kNow = DateTime::fromFields(2026, 3, 4, 15, 0, 0);  // a Wednesday
const char* kMe = "my-device";

// A record of the given age in hours (negative: in the future), from the given device.
BoardRecord aged(double hours, const std::string& uid = "someone", const std::string& score = "1") {
    // The age is subtracted, so negative hours give a later date: -12 yields Thursday 03:00. The
    // device id goes only into the text below, which is where a record's owner has to be found.
    std::string date = leaderboard::formatRecordDate(kNow.addSeconds(-hours * 3600));
    return {.text = score + "##N##5##1##" + uid + "##C##C##" + date,
            .score = score,
            .name = "N",
            .stars = 5,
            .icon = 1,
            .country = "C",
            .countryShort = "C",
            .date = date};
}
BoardRecord dated(const std::string& date) {
    // Only the date field is replaced and the text keeps the date of kNow, so the ages expected of
    // these records come from the field.
    BoardRecord r = aged(0);
    r.date = date;
    return r;
}

// Ranks of the rows, and which row is highlighted (-1 none).
struct Shown {
    // A default Shown, with no ranks and own row -1, stands for an empty view, which is what {}
    // means in the tables.
    std::vector<int> ranks;
    int ownRow = -1;
    bool operator==(const Shown&) const = default;
};
Shown shown(const BoardView& v) {
    Shown s;
    for (size_t i = 0; i < v.rows.size(); ++i) {
        s.ranks.push_back(v.rows[i].rank);
        // If several rows were marked, the index of the last would remain.
        if (v.rows[i].own) s.ownRow = int(i);
    }
    return s;
}
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of Shown.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "ranks";
    for (int r : s.ranks)
        *os << " " << r;
    *os << ", own row " << s.ownRow;
}

// Both ends are included: range(10, 19) is ten ranks.
std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

// n records of today, the player's at index own (-1: none).
std::vector<BoardRecord> today(int n, int own) {
    std::vector<BoardRecord> v;
    // Each record is an hour old with score 1, so only its position in the list can set its rank.
    // The other ids are p0, p1 and so on, which never equal the player's.
    for (int i = 0; i < n; ++i)
        v.push_back(aged(1, i == own ? kMe : "p" + std::to_string(i)));
    return v;
}

// Built from kNow, which must stay above it: globals of one source file are initialized from top
// to bottom.
const BoardClock kClock = BoardClock::at(kNow);

TEST(BoardClock, TheMonthsLengthAndTheWeekday) {
    struct Case {
        DateTime at;
        int days, weekday;
    };
    // Weekdays count from Sunday as 0. The cases take in a leap February, a common one in its last
    // minute, and December, where the following month lies in another year.
    const Case cases[] = {{kNow, 31, 3},
                          {DateTime::fromFields(2024, 2, 11, 8), 29, 0},
                          {DateTime::fromFields(2026, 2, 28, 23, 59), 28, 6},
                          {DateTime::fromFields(2026, 12, 7), 31, 1}};
    for (const Case& c : cases) {
        BoardClock k = BoardClock::at(c.at);
        EXPECT_EQ(k.daysInMonth, c.days) << c.at.iso();
        EXPECT_EQ(k.weekday, c.weekday) << c.at.iso();
    }
}

TEST(BoardAge, WholeDaysOf24HoursEitherWay) {
    struct Case {
        double hours;
        int64_t days;
    };
    // Days are cut toward zero, not rounded down: -23.9 hours is day 0 and -30 is day -1, where
    // rounding down would give -1 and -2. A record slightly ahead of the clock thus still counts
    // as today's.
    const Case cases[] = {{0, 0}, {23.9, 0}, {24, 1}, {47.9, 1}, {-23.9, 0}, {-24, -1}, {-30, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(leaderboard::ageOf(aged(c.hours), kNow).days, c.days) << c.hours << " h";
    // An unreadable date counts as one in year 1, about 2025 * 365.24 or 739,600 days back, so it
    // is too old for any window.
    EXPECT_GT(leaderboard::ageOf(dated("yesterday"), kNow).days, 700000);  // year 1
}

TEST(BoardViews, WindowsOfEachView) {
    struct Case {
        const char* what;
        BoardRecord record;
        bool today, week, weekTop, month;
    };
    // The rankings differ only in the week: World stops at the weekday number, 3 here, while
    // TopTen goes on to day 7. So 97 hours, day 4, is in weekTop alone. The month needs the same
    // year as well as the same month, and a record 30 hours ahead is left out although it is also
    // in March.
    const Case cases[] = {
        {"an hour old", aged(1), true, true, true, true},
        {"12 hours ahead", aged(-12), true, true, true, true},
        {"30 hours ahead", aged(-30), false, false, false, false},
        {"yesterday", aged(25), false, true, true, true},
        {"3 days old, on Sunday", aged(3 * 24 + 1), false, true, true, true},
        {"4 days old, on Saturday: last week", aged(4 * 24 + 1), false, false, true, false},
        {"7 days old", aged(7 * 24 + 1), false, false, true, false},
        {"8 days old", aged(8 * 24 + 1), false, false, false, false},
        {"March 1st", dated("03/01/2026 00:00:00"), false, true, true, true},
        {"40 days old", aged(40 * 24), false, false, false, false},
        {"the same month a year ago", dated("03/10/2025 12:00:00"), false, false, false, false},
        {"a date that does not read", dated("2026-03-04 14:00"), false, false, false, false},
    };
    using leaderboard::inWindow;
    using leaderboard::Ranking;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto age = leaderboard::ageOf(c.record, kNow);
        EXPECT_EQ(inWindow(Ranking::World, Period::Today, age, kClock), c.today);
        EXPECT_EQ(inWindow(Ranking::TopTen, Period::Today, age, kClock), c.today);
        EXPECT_EQ(inWindow(Ranking::World, Period::Week, age, kClock), c.week);
        EXPECT_EQ(inWindow(Ranking::TopTen, Period::Week, age, kClock), c.weekTop);
        EXPECT_EQ(inWindow(Ranking::World, Period::Month, age, kClock), c.month);
        EXPECT_EQ(inWindow(Ranking::TopTen, Period::Month, age, kClock), c.month);
    }
}

TEST(BoardViews, WorldRankingAroundTheOwnRecord) {
    struct Case {
        const char* what;
        std::vector<BoardRecord> records;
        Period period;
        Shown expected;
    };
    // The whole-day ages are 0, 1, 2, 3, 4 and 6. The first four reach back to Sunday, March 1st,
    // so the week and the month both keep four records, with the player's at index 2.
    std::vector<BoardRecord> week = {aged(1),          aged(30),         aged(2 * 24 + 5, kMe),
                                     aged(3 * 24 + 2), aged(4 * 24 + 2), aged(6 * 24)};
    std::vector<BoardRecord> twoOwn = {aged(26, kMe, "900"), aged(1), aged(2, kMe, "500")};
    std::vector<BoardRecord> bestToday = {aged(1, kMe, "900"), aged(2), aged(26, kMe, "500")};
    // An own position below 10, counted from 0, shows the list from the top. From 10 on the rows
    // start five before it: position 14 starts at index 9, hence rank 10 and own row 5. With 12
    // records and position 10, only ranks 6 to 12 are left to show.
    const Case cases[] = {
        {"own at 14 of 25: ranks 10 to 19, own in the sixth row",
         today(25, 14),
         Period::Today,
         {range(10, 19), 5}},
        {"own at 3 of 25: the top ten, own in the fourth row",
         today(25, 3),
         Period::Today,
         {range(1, 10), 3}},
        {"own at 9: still the top ten", today(12, 9), Period::Today, {range(1, 10), 9}},
        {"own at 10: from rank 6", today(12, 10), Period::Today, {range(6, 12), 5}},
        {"own last of 25: the rows run out", today(25, 24), Period::Today, {range(20, 25), 5}},
        {"3 records", today(3, 1), Period::Today, {{1, 2, 3}, 1}},
        {"no own record: empty", today(25, -1), Period::Today, {}},
        {"own record of yesterday: empty today", {aged(1), aged(25, kMe)}, Period::Today, {}},
        {"Wednesday: ages 0 to 3 of this week", week, Period::Week, {{1, 2, 3, 4}, 2}},
        {"the month from the 1st", week, Period::Month, {{1, 2, 3, 4}, 2}},
        {"two own records: the last one is the player's row", twoOwn, Period::Week, {{1, 2, 3}, 2}},
        // One own record of today is enough, whichever of the player's records comes last.
        {"own best today, an older one last", bestToday, Period::Today, {{1, 2}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardView v = leaderboard::worldRankingView(c.records, c.period, kClock, kMe);
        EXPECT_EQ(shown(v), c.expected);
        // Rows appear only when the player has a record in the window, even if others have one
        // there, so an empty expectation also means ownInWindow is false.
        EXPECT_EQ(v.ownInWindow, !c.expected.ranks.empty());
    }
}

TEST(BoardViews, WorldRankingRowsAreTheKeptRecordsInOrder) {
    std::vector<BoardRecord> r = {aged(1, "a"), aged(30, "b"), aged(2, kMe), aged(3, "c")};
    BoardView v = leaderboard::worldRankingView(r, Period::Today, kClock, kMe);
    // Record b is 30 hours old and drops out. Kept entries and row records are indexes into the
    // input, while ranks count the kept records from 1: input index 2 becomes rank 2, at position
    // 1.
    EXPECT_EQ(v.kept, (std::vector<size_t>{0, 2, 3}));
    ASSERT_EQ(v.rows.size(), 3u);
    EXPECT_EQ(v.rows[1].record, 2u);
    EXPECT_EQ(v.rows[1].rank, 2);
    EXPECT_EQ(v.myPosition, 1);
    EXPECT_EQ(v.ownAge, 0);
}

TEST(BoardViews, TopTenOfEachPeriod) {
    struct Case {
        const char* what;
        std::vector<BoardRecord> records;
        Period period;
        std::vector<size_t> rows;  // records shown, ranked 1, 2, ...
    };
    // The whole-day ages are 0, 1, 0, 5, 7 and 9. Seven days and 20 hours still counts as 7,
    // inside the week, while five days back is already February.
    std::vector<BoardRecord> mixed = {aged(1),      aged(25),          aged(2),
                                      aged(5 * 24), aged(7 * 24 + 20), aged(9 * 24)};
    const Case cases[] = {
        {"2 of 3 today", {aged(1), aged(30), aged(2)}, Period::Today, {0, 2}},
        {"today's, though the own record is of yesterday",
         {aged(1), aged(25, kMe)},
         Period::Today,
         {0}},
        {"the week always spans 0 to 7 days", mixed, Period::Week, {0, 1, 2, 3, 4}},
        {"the month of March only", mixed, Period::Month, {0, 1, 2}},
        {"at most ten", today(25, -1), Period::Today, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardView v = leaderboard::topTenView(c.records, c.period, kClock);
        std::vector<size_t> got;
        for (size_t i = 0; i < v.rows.size(); ++i) {
            got.push_back(v.rows[i].record);
            EXPECT_EQ(v.rows[i].rank, int(i) + 1);
            // The call passes no device id, and no row is expected to be marked as the player's.
            EXPECT_FALSE(v.rows[i].own);
        }
        EXPECT_EQ(got, c.rows);
    }
}

TEST(BoardRows, StarsAndCountries) {
    // Ratings 1 to 5 light as many stars; a higher one stops at 5, and zero or a negative one
    // lights all five too.
    const std::pair<int, int> stars[] = {{1, 1}, {4, 4}, {5, 5}, {9, 5}, {0, 5}, {-2, 5}};
    for (auto [rating, lit] : stars)
        EXPECT_EQ(leaderboard::starsLit(rating), lit) << rating;

    struct Case {
        const char *country, *shortForm, *shown;
    };
    // Turkey, with 6 letters, is shown whole and Indonesia, with 9, gives way to its short form.
    const Case countries[] = {{"India", "IN", "India"},
                              {"Turkey", "TR", "Turkey"},
                              {"Indonesia", "ID", "ID"},
                              {"Česko", "CZ", "Česko"},  // 5 characters in 6 bytes
                              {"Österreich", "AT", "AT"}};
    for (const Case& c : countries) {
        BoardRecord r = aged(1);
        r.country = c.country;
        r.countryShort = c.shortForm;
        EXPECT_EQ(leaderboard::countryShown(r), c.shown) << c.country;
    }
}

}  // namespace

#pragma once
// The six views of the leaderboard screen, answered from one download: the player's world
// ranking (the rows around their own record) and the top ten, each for today, this week and
// this month. A record's age is counted in whole days of 24 hours back from the moment the
// screen opened, from the date the submission wrote (record_date.h); a date that does not read
// lies outside every window. Records stay in the server's order: it is the ranking.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/leaderboard_answer.h"
#include "platform/core/datetime.h"

namespace leaderboard {

inline constexpr int kBoardRows = 10;
inline constexpr int kStarsShown = 5;

enum class Ranking { World = 0, TopTen = 1 };  // the screen's TopIndex
enum class Period { Today, Week, Month };

// The moment the screen opened, and what the windows need of it.
struct BoardClock {
    engine::DateTime now;
    int daysInMonth = 30;  // of now's month
    int weekday = 0;       // Sunday 0 ... Saturday 6: the days the world ranking's week spans

    static BoardClock at(const engine::DateTime& now);
};

struct RecordAge {
    int64_t days = 0;  // truncated toward zero; less than 24 hours either way is 0
    int month = 1;     // the record's month number
};
RecordAge ageOf(const BoardRecord& record, const engine::DateTime& now);
bool inWindow(Ranking ranking, Period period, const RecordAge& age, const BoardClock& clock);

struct ViewRow {
    size_t record = 0;  // index into the answer's records
    int rank = 0;       // shown as the row's number
    bool own = false;   // the player's row, drawn highlighted
};

struct BoardView {
    std::vector<ViewRow> rows;  // at most kBoardRows, top to bottom
    // The world ranking's working values: the records kept by its window (in order), where
    // the own record stands among them, the first of them shown, whether the own record lies in
    // the window, and the age of the last own record (-1 without one).
    std::vector<size_t> kept;
    int myPosition = -1;
    int firstShown = 0;
    bool ownInWindow = false;
    int64_t ownAge = -1;
};

BoardView topTenView(const std::vector<BoardRecord>& records, Period period,
                     const BoardClock& clock);
BoardView worldRankingView(const std::vector<BoardRecord>& records, Period period,
                           const BoardClock& clock, std::string_view uid);

// Stars lit for a rating: 1 to 4 light that many, anything else all five.
int starsLit(int rating);
// The country as the row shows it: the long form up to 6 characters, else the short form.
const std::string& countryShown(const BoardRecord& record);

}  // namespace leaderboard

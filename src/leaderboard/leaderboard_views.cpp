/*
 * Picks and numbers the rows of one leaderboard view from records in server order. BoardClock::at
 * fixes the moment and its calendar facts, ageOf turns a record's date into an age, and inWindow
 * tests that age against the period. topTenView stops at ten matches; worldRankingView filters all
 * the records, then moves the shown rows to the player's own.
 */
#include "leaderboard/leaderboard_views.h"

#include "leaderboard/record_date.h"
#include "protocol/utf8.h"

namespace leaderboard {
namespace {

constexpr size_t kLongCountry = 6;  // characters
constexpr int kTopWeekDays = 7;
// The world ranking keeps five rows above the player's once they are out of the top ten.
constexpr int kRowsAboveOwn = 5;

}  // namespace

BoardClock BoardClock::at(const engine::DateTime& now) {
    BoardClock c{.now = now};
    int y = now.year(), m = now.month();
    auto first = engine::DateTime::fromFields(y, m, 1);
    auto next = m == 12 ? engine::DateTime::fromFields(y + 1, 1, 1)
                        : engine::DateTime::fromFields(y, m + 1, 1);
    c.daysInMonth = int(next.dayNumber() - first.dayNumber());
    c.weekday = int((now.dayNumber() + 1) % 7);  // 0001-01-01 was a Monday
    return c;
}

RecordAge ageOf(const BoardRecord& record, const engine::DateTime& now) {
    engine::DateTime at = parseRecordDate(record.date).value_or(engine::DateTime{});
    return {.days = (now.ticks - at.ticks) / engine::DateTime::kTicksPerDay, .month = at.month()};
}

bool inWindow(Ranking ranking, Period period, const RecordAge& age, const BoardClock& clock) {
    // Ages are truncated, so a record dated less than 24 hours ahead has age 0 and passes as
    // today; only one further ahead is dropped here.
    if (age.days < 0) return false;
    switch (period) {
        case Period::Today:
            return age.days == 0;
        case Period::Week:
            // On a Wednesday (weekday 3) the world ranking takes ages 0 to 3, on a Sunday only 0;
            // the top ten takes 0 to 7 on any day.
            return age.days <= (ranking == Ranking::TopTen ? kTopWeekDays : clock.weekday);
        // The month number alone would also match the same month of an earlier year; the day limit
        // shuts that out.
        case Period::Month:
            return age.days < clock.daysInMonth && age.month == clock.now.month();
    }
    return false;
}

BoardView topTenView(const std::vector<BoardRecord>& records, Period period,
                     const BoardClock& clock) {
    BoardView v;
    for (size_t i = 0; i < records.size() && int(v.rows.size()) < kBoardRows; ++i)
        if (inWindow(Ranking::TopTen, period, ageOf(records[i], clock.now), clock))
            v.rows.push_back({.record = i, .rank = int(v.rows.size()) + 1});
    return v;
}

BoardView worldRankingView(const std::vector<BoardRecord>& records, Period period,
                           const BoardClock& clock, std::string_view uid) {
    BoardView v;
    std::vector<RecordAge> ages;
    ages.reserve(records.size());
    for (const BoardRecord& r : records)
        ages.push_back(ageOf(r, clock.now));
    auto inside = [&](size_t i) { return inWindow(Ranking::World, period, ages[i], clock); };
    // With several own records the last one sets myPosition and ownAge, but any of them inside the
    // window sets ownInWindow. Here myPosition indexes all the records; the loop over kept
    // replaces it.
    for (size_t i = 0; i < records.size(); ++i)
        if (ownRecord(records[i], uid)) {
            v.myPosition = int(i);
            v.ownAge = ages[i].days;
            if (inside(i)) v.ownInWindow = true;
        }
    // Without an own record in the window the view stays empty. Today's view is kept by the
    // same rule as the week's and the month's: one own record of today is enough, whatever
    // the player's other days' records are.
    if (!v.ownInWindow) return v;
    for (size_t i = 0; i < records.size(); ++i)
        if (inside(i)) v.kept.push_back(i);
    for (size_t p = 0; p < v.kept.size(); ++p)
        if (ownRecord(records[v.kept[p]], uid)) {
            v.myPosition = int(p);
            // Own index 12 gives firstShown 7, so ranks 8 to 17 can show and the own row, rank 13,
            // is the sixth.
            if (int(p) >= kBoardRows) v.firstShown = int(p) - kRowsAboveOwn;
        }
    for (size_t b = size_t(v.firstShown); b < v.kept.size() && int(v.rows.size()) < kBoardRows; ++b)
        v.rows.push_back({.record = v.kept[b], .rank = int(b) + 1, .own = int(b) == v.myPosition});
    return v;
}

int starsLit(int rating) {
    return rating >= 1 && rating <= 4 ? rating : kStarsShown;
}

// The reference points into record, so it must not outlive it.
const std::string& countryShown(const BoardRecord& record) {
    return protocol::utf8Length(record.country) <= kLongCountry ? record.country
                                                                : record.countryShort;
}

}  // namespace leaderboard

#pragma once
// The date of a leaderboard record as text. The submission sends it and the server hands it back
// as a record field, so the writer and the reader must agree on one culture: the invariant
// culture's general date and time, "MM/dd/yyyy HH:mm:ss" (month first, 24-hour clock, always two
// digits except the four-digit year), e.g. "12/22/2026 23:59:00". It has no "#" or ",", the
// separators of the leaderboard's answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

struct RecordDate {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // Days since 1970-01-01 of the calendar day (negative before it).
    int64_t dayNumber() const;
    bool operator==(const RecordDate&) const = default;
};

std::string formatRecordDate(const RecordDate& date);
// Nothing when the text is not in that form or names no real date (02/30, 24:00). Month, day
// and hour may also come with one digit.
std::optional<RecordDate> parseRecordDate(std::string_view text);

}  // namespace protocol

#pragma once
// The date of a leaderboard record as text. The submission sends it and the server hands it back
// as a record field, so the writer and the reader must agree on one culture: the invariant
// culture's general date and time, "MM/dd/yyyy HH:mm:ss" (month first, 24-hour clock, always two
// digits except the four-digit year), e.g. "12/22/2026 23:59:00". It has no "#" or ",", the
// separators of the leaderboard's answer.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"

namespace leaderboard {

std::string formatRecordDate(const engine::DateTime& local);
// The local date-time of a record's date text; nothing when the text is not in that form or
// names no real date (02/30, 24:00). Month, day and hour may also come with one digit.
std::optional<engine::DateTime> parseRecordDate(std::string_view text);

}  // namespace leaderboard

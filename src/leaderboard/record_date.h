#pragma once
// The record date text (protocol/record_date.h) for the game's own date-time type.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"

namespace leaderboard {

std::string formatRecordDate(const engine::DateTime& local);
// The local date-time of a record's date text; nothing when the text does not parse.
std::optional<engine::DateTime> parseRecordDate(std::string_view text);

}  // namespace leaderboard

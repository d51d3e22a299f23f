/*
 * Converts between the engine's date-time and the protocol's separate date fields, leaving the
 * text format itself to the protocol functions; a failed parse passes through as nullopt.
 */
#include "leaderboard/record_date.h"

#include "protocol/record_date.h"

namespace leaderboard {

std::string formatRecordDate(const engine::DateTime& t) {
    return protocol::formatRecordDate(
        {t.year(), t.month(), t.day(), t.hour(), t.minute(), t.second()});
}

std::optional<engine::DateTime> parseRecordDate(std::string_view text) {
    auto d = protocol::parseRecordDate(text);
    if (!d) return std::nullopt;
    return engine::DateTime::fromFields(d->year, d->month, d->day, d->hour, d->minute, d->second);
}

}  // namespace leaderboard

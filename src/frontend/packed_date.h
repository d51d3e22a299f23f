#pragma once
// The stored form of the daily bonus's "CurDate3": the decimal text of a signed 64-bit number
// whose bit 63 marks a local time and whose bits 0-61 hold the instant as UTC ticks (100 ns
// since 0001-01-01). An instant before the UTC epoch of the ticks gets 2^62 added, so it still
// fits the 62 bits. Written numbers are negative, as the marker is the sign bit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"

namespace packed_date {

// The packed number and its text for a local time (its ticks and the UTC offset in force).
int64_t pack(const engine::DateTime& local);
std::string write(const engine::DateTime& local);

// The local time for a packed text, seen in the time zone of utcOffsetSeconds (the device's
// current offset). Nothing when the text is not a decimal 64-bit number, lacks the local-time
// marker or gives a time outside 0001-01-01 ... 9999-12-31; *why then says which.
std::optional<engine::DateTime> read(std::string_view text, int64_t utcOffsetSeconds,
                                     std::string* why = nullptr);

}  // namespace packed_date

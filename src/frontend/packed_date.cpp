#include "frontend/packed_date.h"

#include <charconv>

namespace packed_date {
namespace {
constexpr uint64_t kLocalMarker = uint64_t(1) << 63;
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;  // bits 0-61
constexpr int64_t kTicksCeiling = int64_t(1) << 62;
// 9999-12-31 23:59:59.9999999, the last tick a date-time can hold.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}
}  // namespace

int64_t pack(const engine::DateTime& local) {
    int64_t utc = local.utcTicks();
    // Only a local time in the first hours of year 1 east of UTC comes out negative.
    if (utc < 0) utc += kTicksCeiling;
    return int64_t((uint64_t(utc) & kTicksMask) | kLocalMarker);
}

std::string write(const engine::DateTime& local) {
    return std::to_string(pack(local));
}

std::optional<engine::DateTime> read(std::string_view text, int64_t utcOffsetSeconds,
                                     std::string* why) {
    int64_t packed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        fail(why, "\"" + std::string(text) + "\" is not a decimal 64-bit number");
        return std::nullopt;
    }
    if (!(uint64_t(packed) & kLocalMarker)) {
        fail(why, "\"" + std::string(text) + "\" has no local-time marker (bit 63)");
        return std::nullopt;
    }
    int64_t utc = int64_t(uint64_t(packed) & kTicksMask);
    // The top day of the 62-bit range holds the instants that were negative.
    if (utc > kTicksCeiling - engine::DateTime::kTicksPerDay) utc -= kTicksCeiling;
    int64_t local = utc + utcOffsetSeconds * engine::DateTime::kTicksPerSecond;
    if (local < 0 || local > kMaxTicks) {
        fail(why, "\"" + std::string(text) + "\" is outside the years 1 to 9999");
        return std::nullopt;
    }
    engine::DateTime t;
    t.ticks = local;
    t.utcOffsetSeconds = utcOffsetSeconds;
    return t;
}

}  // namespace packed_date

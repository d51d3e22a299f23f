#pragma once
// Local date and time as the game uses it: whole fields plus 100 ns ticks since 0001-01-01,
// and the UTC offset that was in force, so stored instants can be converted back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    int64_t ticks = 0;  // local ticks since 0001-01-01 00:00:00
    int64_t utcOffsetSeconds = 0;

    static DateTime fromFields(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0, int64_t utcOffsetSeconds = 0);
    // "2026-12-22T23:59:00", optionally with fractions and "Z" or "+01:00".
    static std::optional<DateTime> parseIso(std::string_view text);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfYear() const;
    int64_t dayNumber() const { return ticks / kTicksPerDay; }  // days since 0001-01-01
    int64_t utcTicks() const { return ticks - utcOffsetSeconds * kTicksPerSecond; }

    DateTime addSeconds(double s) const;
    std::string iso() const;  // local, without offset
};

}  // namespace engine

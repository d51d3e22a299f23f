// The stored form of the daily bonus's date: the exact number for a known instant, round trips
// on both sides of the epoch and at the ends of the range, and texts that must be refused.
#include <gtest/gtest.h>

#include "frontend/packed_date.h"

namespace {
using engine::DateTime;
constexpr int64_t kHour = 3600;

TEST(PackedDate, AKnownLocalTimeGivesItsExactNumber) {
    // 2026-12-22 23:59 at UTC+1 is 22:59 UTC: 639335771400000000 ticks, with bit 63 set.
    DateTime t = DateTime::fromFields(2026, 12, 22, 23, 59, 0, kHour);
    EXPECT_EQ(packed_date::write(t), "-8584036265454775808");
    EXPECT_EQ(uint64_t(packed_date::pack(t)) & ((uint64_t(1) << 62) - 1), 639335771400000000u);
    EXPECT_LT(packed_date::pack(t), 0);
}

TEST(PackedDate, LocalTimesComeBackInTheSameZone) {
    struct Case {
        const char* what;
        DateTime local;
    } cases[] = {
        {"a winter night east of UTC", DateTime::fromFields(2026, 12, 22, 23, 59, 0, kHour)},
        {"before 1970, west of UTC", DateTime::fromFields(1969, 7, 20, 20, 17, 40, -5 * kHour)},
        {"the first day, UTC", DateTime::fromFields(1, 1, 1, 0, 0, 0, 0)},
        {"the last second there is", DateTime::fromFields(9999, 12, 31, 23, 59, 59, 0)},
        // Half past midnight of year 1 at UTC+1 is before the first UTC tick: 2^62 is added.
        {"before the first UTC tick", DateTime::fromFields(1, 1, 1, 0, 30, 0, kHour)},
    };
    for (const Case& c : cases) {
        std::string text = packed_date::write(c.local);
        std::string why;
        auto back = packed_date::read(text, c.local.utcOffsetSeconds, &why);
        ASSERT_TRUE(back) << c.what << ": " << text << ": " << why;
        EXPECT_EQ(back->ticks, c.local.ticks) << c.what;
        EXPECT_EQ(back->iso(), c.local.iso()) << c.what;
    }
}

TEST(PackedDate, AnInstantBeforeTheFirstUtcTickHasTwoToThe62Added) {
    DateTime t = DateTime::fromFields(1, 1, 1, 0, 30, 0, kHour);  // -30 minutes UTC
    const int64_t minus30 = -30 * 60 * DateTime::kTicksPerSecond;
    EXPECT_EQ(packed_date::pack(t),
              int64_t(uint64_t(minus30 + (int64_t(1) << 62)) | (uint64_t(1) << 63)));
}

TEST(PackedDate, ReadingUsesTheCurrentTimeZone) {
    // Stored at 23:59 in UTC+1; the device now runs at UTC+3: the same instant is 01:59 next day.
    std::string text = packed_date::write(DateTime::fromFields(2026, 12, 22, 23, 59, 0, kHour));
    auto t = packed_date::read(text, 3 * kHour);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->iso(), "2026-12-23T01:59:00");
    EXPECT_EQ(t->utcOffsetSeconds, 3 * kHour);
}

TEST(PackedDate, TextsThatAreNoStoredLocalTimeAreRefused) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not a decimal"},
        {"hello", "not a decimal"},
        {"-8584036265454775808 ", "not a decimal"},
        {" -8584036265454775808", "not a decimal"},
        {"-85840362654547758080", "not a decimal"},  // beyond 64 bits
        {"0x8000000000000000", "not a decimal"},
        {"639335771400000000", "no local-time marker"},  // the ticks without bit 63
        {"0", "no local-time marker"},
        {"-1", "outside the years"},                    // marker and every tick bit: 2^62 - 1 ticks
        {"-6067993060854775808", "outside the years"},  // one tick after 9999-12-31
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(packed_date::read(c.text, 0, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
    }
}

}  // namespace

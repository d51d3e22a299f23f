// The installation id, the injectable clock and random source, and local date-times.
#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/core/device.h"
#include "support/engine_fixture.h"

using namespace engine;

TEST(Device, TheInstallationIdIsMadeOnceAndKept) {
    coretest::DataDir dir;
    std::string file = (dir.path() / "device-id").string();
    // No file exists yet, so this call makes the id and writes it; the second call below must read
    // the same one back.
    std::string first = Device::loadOrCreateId(file);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(Device::loadOrCreateId(file), first);
    // A fresh directory must give a different id, so the id cannot be something fixed for the
    // machine or the program.
    coretest::DataDir other;
    EXPECT_NE(Device::loadOrCreateId((other.path() / "device-id").string()), first);
    dir.write("device-id", "garbage");  // a damaged file gets a new id
    EXPECT_NE(Device::loadOrCreateId(file), "garbage");
}

using ClockTest = coretest::EngineTest;

TEST_F(ClockTest, ASetClockAdvancesWithFrameTimeEvenWhenTimeIsFrozen) {
    makeEngine();
    // One second before midnight: 60 frames of 1/60 s carry the clock over into the next day,
    // although the time scale is 0.
    eng->clock().set(*DateTime::parseIso("2026-12-22T23:59:59"));
    eng->setTimeScale(0);
    frames(60);
    DateTime t = eng->clock().now();
    EXPECT_EQ(t.iso(), "2026-12-23T00:00:00");
    // 2026 is no leap year: 334 days up to the end of November and 23 more make 357.
    EXPECT_EQ(t.dayOfYear(), 357);
}

TEST(Device, ASeededRandomSourceRepeatsAndExcludesTheTop) {
    Random a, b;
    a.seed(7);
    b.seed(7);
    bool sawTop = false;
    // range(2, 9) has seven possible values, 2 to 8. In 1000 draws a reachable 9 would almost
    // surely turn up.
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(2, 9);
        EXPECT_EQ(x, b.range(2, 9));
        EXPECT_GE(x, 2);
        sawTop |= x == 9;
    }
    EXPECT_FALSE(sawTop);
}

TEST(DateTime, IsoTextRoundTripsAndBadTextIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        const char* iso;
    };
    // A space may stand for the "T", and missing seconds or a missing time count as zero. A
    // fraction and an offset are accepted but not printed by iso(). Month 13, and text left over
    // after the time, refuse the whole string.
    for (const Case& c :
         std::initializer_list<Case>{{"2026-12-22T23:59:00", true, "2026-12-22T23:59:00"},
                                     {"2024-02-29 08:05", true, "2024-02-29T08:05:00"},
                                     {"2026-01-01T00:00:00.250+01:00", true, "2026-01-01T00:00:00"},
                                     {"0001-01-01", true, "0001-01-01T00:00:00"},
                                     {"2026-13-01", false, ""},
                                     {"yesterday", false, ""},
                                     {"2026-12-22T23:59:00junk", false, ""}}) {
        auto t = DateTime::parseIso(c.text);
        EXPECT_EQ(bool(t), c.ok) << c.text;
        // An empty result must not be dereferenced, even when the check above has already failed.
        if (t && c.ok) {
            EXPECT_EQ(t->iso(), c.iso) << c.text;
        }
    }
    // Ticks count from the first day of year 1.
    EXPECT_EQ(DateTime::parseIso("0001-01-01")->ticks, 0);
    // The offset is kept beside the local time and does not shift it: the same kind of text prints
    // as 00:00:00 above.
    EXPECT_EQ(DateTime::parseIso("2026-01-01T00:00:00+01:00")->utcOffsetSeconds, 3600);
}

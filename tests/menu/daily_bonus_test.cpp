// The daily bonus in the real menu: first run, calendar days, a clock set back, time zones, the
// OK button's coins and stored dates that cannot be read.
#include <optional>

#include "frontend/Daily_Bonus_Controller.h"
#include "frontend/packed_date.h"
#include "frontend/store.h"
#include "menu_fixture.h"
#include "platform/ui/widgets.h"

namespace {
using engine::DateTime;
constexpr int64_t kHour = 3600;

DateTime at(const char* iso, int64_t offset = kHour) {
    DateTime t = *DateTime::parseIso(iso);
    t.utcOffsetSeconds = offset;
    return t;
}

class DailyBonusTest : public menutest::MenuGame {
  protected:
    // A menu visit at local time now, with "CurDate3" stored as given (or left as it is).
    void visit(DateTime now, std::optional<std::string> stored = std::nullopt) {
        launch();
        eng().clock().set(now);
        if (stored) prefs().setString("CurDate3", *stored);
        prefs().setInt("PolicyAccepted", 1);
        frames(2);
        ASSERT_EQ(eng().activeScene(), "HomeScreen");
        visitedAt = eng().clock().now();
    }
    bool offered() { return shown("DailyBonus"); }
    Daily_Bonus_Controller& bonus() {
        return *object("DailyBonusController").get<Daily_Bonus_Controller>();
    }
    // The stored time of the last check, seen at its own offset.
    std::optional<DateTime> storedCheck() {
        return packed_date::read(prefs().getString("CurDate3"), visitedAt.utcOffsetSeconds);
    }
    DateTime visitedAt;
};

TEST_F(DailyBonusTest, TheFirstRunOffersAnAmountFrom200To500AndStoresNow) {
    visit(at("2026-03-10T09:30:00"));
    EXPECT_TRUE(offered());
    const int amount = bonus().bonusCoin;
    EXPECT_GE(amount, 200);
    EXPECT_LE(amount, 500);
    EXPECT_EQ(object("lbl_bonus").get<engine::Label>()->text, std::to_string(amount) + " Coins");
    auto stored = storedCheck();
    ASSERT_TRUE(stored);
    EXPECT_LE(visitedAt.ticks - stored->ticks, DateTime::kTicksPerSecond);
    EXPECT_LT(packed_date::pack(*stored), 0);
}

TEST_F(DailyBonusTest, OneOfferPerCalendarDay) {
    struct Case {
        const char* what;
        DateTime previous, now;
        bool offer;
    } cases[] = {
        {"later the same day", at("2026-03-10T08:00:00"), at("2026-03-10T21:00:00"), false},
        {"23:59, then 00:01", at("2026-03-10T23:59:00"), at("2026-03-11T00:01:00"), true},
        {"a week later", at("2026-03-10T12:00:00"), at("2026-03-17T11:00:00"), true},
        {"over new year", at("2026-12-31T23:59:00"), at("2027-01-01T00:01:00"), true},
        {"clock set back a day", at("2026-03-12T10:00:00"), at("2026-03-11T10:00:00"), false},
        {"clock set back an hour", at("2026-03-12T10:00:00"), at("2026-03-12T09:00:00"), false},
        // Stored at 23:30 in UTC+1; two hours east, 02:00 is still before that instant.
        {"moved two zones east", at("2026-03-10T23:30:00"), at("2026-03-11T02:00:00", 3 * kHour),
         false},
        {"moved west across midnight", at("2026-03-10T00:30:00"), at("2026-03-10T00:10:00", -kHour),
         true},
    };
    for (const Case& c : cases) {
        visit(c.now, packed_date::write(c.previous));
        EXPECT_EQ(offered(), c.offer) << c.what;
        // Every visit moves the stored check to now, offer or not.
        auto stored = storedCheck();
        ASSERT_TRUE(stored) << c.what;
        EXPECT_LE(visitedAt.ticks - stored->ticks, DateTime::kTicksPerSecond) << c.what;
        EXPECT_GE(visitedAt.ticks, stored->ticks) << c.what;
    }
}

TEST_F(DailyBonusTest, OkAddsExactlyTheAmountToTheStoredCoinsAndTheStatic) {
    launch();
    prefs().setInt("Total_Coins", 1000);
    prefs().setInt("PolicyAccepted", 1);
    frames(2);
    ASSERT_TRUE(offered());
    const int amount = bonus().bonusCoin;
    EXPECT_EQ(store::coin, 1000);
    press("btn_bonus_ok");
    EXPECT_FALSE(offered());
    EXPECT_EQ(prefs().getInt("Total_Coins"), 1000 + amount);
    EXPECT_EQ(store::coin, 1000 + amount);
    frames(3);  // the coin holder's writes keep it
    EXPECT_EQ(prefs().getInt("Total_Coins"), 1000 + amount);
}

TEST_F(DailyBonusTest, AnOfferLeftOpenIsGoneOnTheNextVisitThatDay) {
    visit(at("2026-03-10T09:00:00"));
    EXPECT_TRUE(offered());
    visit(at("2026-03-10T09:05:00"));
    EXPECT_FALSE(offered());
    EXPECT_EQ(prefs().getInt("Total_Coins"), 0);
}

TEST_F(DailyBonusTest, AStoredDateThatCannotBeReadCountsAsAFirstRunAndIsReportedOnce) {
    for (const char* bad : {"hello", "", "639335771400000000", "-6067993060854775808"}) {
        engine::log::Capture log;
        visit(at("2026-03-10T09:00:00"), bad);
        EXPECT_TRUE(offered()) << bad;
        EXPECT_EQ(log.count("\"CurDate3\""), 1) << bad << ": " << log.text();
        ASSERT_TRUE(storedCheck()) << bad;  // replaced by a good one
        frames(5);
        EXPECT_EQ(log.count("\"CurDate3\""), 1) << bad;
    }
    // A number where a text belongs reads as the empty text.
    launch();
    prefs().setInt("CurDate3", 12);
    prefs().setInt("PolicyAccepted", 1);
    frames(2);
    EXPECT_TRUE(offered());
}

}  // namespace

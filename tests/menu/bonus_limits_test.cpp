// The daily bonus on a balance at the ends of the int range.
#include <climits>

#include "frontend/Daily_Bonus_Controller.h"
#include "frontend/store.h"
#include "menu_fixture.h"

namespace {

struct BonusCase {
    const char* name;
    int stored;
    bool full = false;  // the balance after OK is INT_MAX
    int counts = 0;     // else what the stored balance counts as, before the bonus
};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.name;
}

class BonusLimits : public menutest::MenuGame, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusLimits, OkNeverWrapsTheBalance) {
    const BonusCase& c = GetParam();
    launch();
    prefs().setInt("Total_Coins", c.stored);
    prefs().setInt("PolicyAccepted", 1);
    frames(2);
    ASSERT_TRUE(shown("DailyBonus"));
    const int bonus = object("DailyBonusController").get<Daily_Bonus_Controller>()->bonusCoin;
    press("btn_bonus_ok");
    const int expected = c.full ? INT_MAX : c.counts + bonus;
    EXPECT_EQ(prefs().getInt("Total_Coins"), expected);
    EXPECT_EQ(store::coin, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Balances, BonusLimits,
    ::testing::Values(BonusCase{.name = "AtTheTop", .stored = INT_MAX - 10, .full = true},
                      BonusCase{.name = "BelowZero", .stored = INT_MIN, .counts = 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The store's arithmetic at the ends of the int range: a stored balance below 0 reads as 0, a
// cart never wraps a debt into riches, and hearts at the top stay there.
#include <gtest/gtest.h>

#include <climits>

#include "frontend/store.h"
#include "platform/settings/settings.h"
#include "shop_fixture.h"

using namespace shoptest;

namespace {

class StoreLimits : public ShopTest {
  protected:
    void openStoreWithStored(int coins, int hearts) {
        game();
        prefs().setInt("Total_Coins", coins);
        prefs().setInt("Total_Hearts", hearts);
        launch();
        drive("call \"UI Root\" moreCoinsClick");
    }
    std::string balance() { return text("TotalCoinStatusPrice"); }
};

TEST_F(StoreLimits, ABalanceBelowZeroReadsAsZeroAndBuysNothing) {
    openStoreWithStored(-2147483600, 3);
    EXPECT_EQ(store::coin, 0);
    EXPECT_EQ(balance(), "0");
    press("PlusButton_0");
    EXPECT_EQ(balance(), "-500");
    press("BuyButton_0");
    EXPECT_TRUE(showing("Panel_StorePromptScreen")) << "not enough coins";
    EXPECT_EQ(store::heart, 3);
    EXPECT_EQ(store::coin, 0);
    frames(1);
    EXPECT_EQ(storedInt("Total_Coins"), 0);
}

TEST_F(StoreLimits, ACartAtTheBottomOfTheRangeStaysADebt) {
    openStoreWithStored(100, 0);
    shop().TotalCoinStatusValue = INT_MIN + 100;  // as after four million presses of plus
    press("PlusButton_0");
    EXPECT_EQ(balance(), std::to_string(INT_MIN));
    press("BuyButton_0");
    EXPECT_TRUE(showing("Panel_StorePromptScreen"));
    EXPECT_EQ(store::heart, 0);
    EXPECT_EQ(storedInt("Total_Coins"), 100);
}

TEST_F(StoreLimits, HeartsBoughtAtTheTopStayAtTheTop) {
    openStoreWithStored(1000, INT_MAX - 1);
    press("PlusButton_0");
    press("PlusButton_0");
    press("BuyButton_0");
    EXPECT_EQ(text("Transactiontext"), "Items Bought\nsuccessfully.");
    EXPECT_EQ(store::heart, INT_MAX);
    EXPECT_EQ(storedInt("Total_Hearts"), INT_MAX);
    EXPECT_EQ(store::coin, 0);
}

}  // namespace

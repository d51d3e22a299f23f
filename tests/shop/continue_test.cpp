// A continue refused for lack of hearts, completed through the coin store: the buy-hearts
// prompt's store button, a purchase, and the runner's AfterBuy when the store closes.
#include <gtest/gtest.h>

#include "frontend/store.h"
#include "shop_fixture.h"
#include "state/StoreManagerScript.h"

using namespace shoptest;

namespace {

class ContinueTest : public ShopTest {
  protected:
    // A run that died with no hearts, the continue refused: the buy-hearts prompt is up.
    void refusedContinue(int coins) {
        game();
        store::heart = 0;
        launch();
        press("tapArea");
        frames(30);
        ASSERT_EQ(runner().gamestate, moveCharacter::PLAY);
        // Coins the run picked up on the way do not count: the balance is the one given.
        store::coin = coins;
        frames(1);
        runner().fallDeath();
        ASSERT_TRUE(showing("replayPage"));
        press("btn_continue");
        ASSERT_TRUE(showing("BuyHeartPrompt"));
        ASSERT_FALSE(showing("tapToRunPage"));
    }
};

TEST_F(ContinueTest, TheStoreOpensFromThePromptWithTheBalanceOfTheRun) {
    refusedContinue(0);
    EXPECT_EQ(text("TotalCoinStatusPrice"), "0");
    store::coin = 1450;  // the run's coins reach the stored count in the holder's next write
    frames(1);
    EXPECT_EQ(text("TotalCoinStatusPrice"), "1450");
    EXPECT_FALSE(state::StoreManagerScript::isOnceUpdateValue);
    press("btn_store");
    EXPECT_TRUE(showing("Panel_StoreScreen"));
}

TEST_F(ContinueTest, ClosingTheStoreContinuesOnlyWithTwoHearts) {
    struct Case {
        int bought;
        bool continues;
        int heartsLeft;
    };
    for (const Case c : {Case{1, false, 1}, Case{2, true, 0}, Case{3, true, 1}}) {
        SCOPED_TRACE("hearts bought: " + std::to_string(c.bought));
        restart();
        refusedContinue(2000);
        frames(1);
        press("btn_store");
        for (int i = 0; i < c.bought; ++i)
            press("PlusButton_0");
        press("BuyButton_0");
        press("OkButton");
        engine::Vec3 before = obj("character").transform().localPosition();

        press("BackButton");
        EXPECT_FALSE(showing("Panel_StoreScreen"));
        engine::Vec3 after = obj("character").transform().localPosition();
        EXPECT_EQ(runner().gamestate, moveCharacter::PAUSE);
        EXPECT_EQ(store::heart, c.heartsLeft);
        EXPECT_EQ(text("lbl_heart"), std::to_string(c.heartsLeft));
        EXPECT_EQ(text("lbl_score"), std::to_string(2000 - 500 * c.bought));
        EXPECT_EQ(showing("BuyHeartPrompt"), !c.continues);
        EXPECT_EQ(showing("tapToRunPage"), c.continues);
        if (c.continues) {
            EXPECT_FLOAT_EQ(after.y, before.y + 8);
            EXPECT_EQ(after.z, 0);
            EXPECT_EQ(e().timeScale(), 0);
            EXPECT_TRUE(runner().isSaveYes);
        } else {
            EXPECT_FLOAT_EQ(after.y, before.y);
        }
    }
}

}  // namespace

// The coin store on the base world's UI Root: the cart, buying, the not-enough-coins prompt, the
// package panel, leaving the store and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/store.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "shop_fixture.h"
#include "state/StoreManagerScript.h"

using namespace shoptest;

namespace {

// The store panels that the tests check as a set, both for all being hidden and for exactly which
// ones stay up after the back key.
const char* const kPanels[] = {"Panel_StoreScreen", "Panel_CoinsPackageScreen",
                               "Panel_StorePromptScreen", "Panel_TransactionPromptScreen",
                               "Panel_TransactionFailedScreen"};

// Tests open the store through openStore() and then compare three views of the same state: the
// balance label, the cart's row texts, and the coin and heart counts. The balance label already
// has the cart taken off, while the counts change only when a buy succeeds.
class StoreTest : public ShopTest {
  protected:
    // The store open with this many stored coins and hearts.
    void openStore(int coins, int hearts = 0) {
        // The game is made first because that resets the statics; coins and hearts set before it
        // would be lost. launch() then reuses this game.
        game();
        store::coin = coins;
        store::heart = hearts;
        launch();
        drive("call \"UI Root\" moreCoinsClick");
        // A fatal check in a helper leaves only the helper, so the calling test goes on even when
        // the store did not open.
        ASSERT_TRUE(showing("Panel_StoreScreen"));
    }
    std::string balance() { return text("TotalCoinStatusPrice"); }
    void expectCart(int quantity) {
        EXPECT_EQ(text("TotalPrice_0"), std::to_string(quantity));
        // One heart costs 500, so a cart of 2 has to read "500 x 2 = 1000".
        EXPECT_EQ(text("CoinsTextPrice_0"),
                  "500 x " + std::to_string(quantity) + " = " + std::to_string(500 * quantity));
    }
    // Checks the live counts and the stored ones together, so a buy that changed one without the
    // other is caught.
    void expectCounts(int coins, int hearts) {
        EXPECT_EQ(storedInt("Total_Coins"), coins);
        EXPECT_EQ(store::coin, coins);
        EXPECT_EQ(storedInt("Total_Hearts"), hearts);
        EXPECT_EQ(store::heart, hearts);
    }
};

TEST_F(StoreTest, EveryPanelIsHiddenAtStartAndTheCartIsEmpty) {
    game();
    store::coin = 350;
    launch();
    for (const char* p : kPanels)
        EXPECT_FALSE(showing(p)) << p;
    // The label is read while its panel is hidden: the balance is filled in at start, not when the
    // store opens.
    EXPECT_EQ(balance(), "350");
    expectCart(0);
}

// The row is cloned from a template, and the index added to its names is what ties a pressed
// button to its row.
TEST_F(StoreTest, TheRowComesFromTheTemplateWithItsIndexInItsNames) {
    openStore(0);
    engine::GameObject& row = obj("StoreSet_0");
    // Compares addresses, so the row must hang under this very object and not under another of the
    // same name.
    EXPECT_EQ(row.parent(),
              &obj("UI Root/Store/Panel_StoreScreen/Window/StoreBg/Scroll View/StoreSetParent"));
    EXPECT_EQ(row.transform().localPosition().y, 110);
    EXPECT_EQ(text("Title_0"), "Heart");
    EXPECT_EQ(text("DescriptionText_0"), "Use Heart And Survive More");
    EXPECT_EQ(sprite("PicUpperImage_0"), "1");
    // One row placed at 110 leaves Initial_y 115 lower, at -5.
    EXPECT_EQ(shop().Initial_y, 110 - 115);
    for (const char* name : {"PlusButton", "MinusButton", "BuyButton"}) {
        EXPECT_EQ(e().find(name), nullptr) << name << " kept its template name";
        auto* button = obj(std::string(name) + "_0").get<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        // Exactly one handler, so that a press counts once, and it must target UI Root, where the
        // StoreScript sits.
        ASSERT_EQ(button->onClick.size(), 1u);
        EXPECT_EQ(button->onClick[0].target.get(), &obj("UI Root")) << name;
    }
}

TEST_F(StoreTest, BuyingWithinTheBalanceTakesTheCoinsAndGivesTheHearts) {
    // Two hearts cost 1000: the balance goes from 1200 to 200 and the hearts from 1 to 3.
    openStore(1200, 1);
    press("PlusButton_0");
    press("PlusButton_0");
    EXPECT_EQ(balance(), "200");
    expectCart(2);
    expectCounts(1200, 1);  // nothing is charged before the buy

    press("BuyButton_0");
    EXPECT_TRUE(showing("Panel_TransactionPromptScreen"));
    EXPECT_EQ(text("Transactiontext"), "Items Bought\nsuccessfully.");
    expectCounts(200, 3);
    expectCart(0);
    EXPECT_EQ(balance(), "200");
    frames(2);  // the coin holder keeps what the store wrote
    expectCounts(200, 3);

    press("OkButton");
    EXPECT_FALSE(showing("Panel_TransactionPromptScreen"));
    EXPECT_TRUE(showing("Panel_StoreScreen"));
}

TEST_F(StoreTest, ACartDearerThanTheCoinsPromptsAndNoEmptiesIt) {
    openStore(600);
    press("PlusButton_0");
    press("PlusButton_0");
    // 600 less two hearts at 500 is -400. The label may go below 0; it is the buy that refuses.
    EXPECT_EQ(balance(), "-400");
    press("BuyButton_0");
    EXPECT_TRUE(showing("Panel_StorePromptScreen"));
    EXPECT_FALSE(showing("Panel_TransactionPromptScreen"));
    expectCounts(600, 0);
    // The refused cart is still there while the prompt is up; only the No below empties it.
    expectCart(2);

    press("NoButton");
    EXPECT_FALSE(showing("Panel_StorePromptScreen"));
    EXPECT_TRUE(showing("Panel_StoreScreen"));
    expectCart(0);
    EXPECT_EQ(balance(), "600");
    expectCounts(600, 0);
}

// Reaches the packages by the player's own way, through a refused buy and the prompt's Yes. Every
// package button is then pressed, and neither the counts nor the panels may change.
TEST_F(StoreTest, YesOpensThePackagePanelWhoseButtonsDoNothing) {
    struct Row {
        const char *amount, *price, *name, *badge;
    };
    const Row rows[] = {{"1k", "$ 0.99", "STACK OF COINS", " New\nDeal_1"},
                        {"2k", "$ 1.99", "PILE OF COINS", " New\nDeal_2"},
                        {"5k", "$ 2.99", "WALLET OF COINS", " New\nDeal_3"},
                        {"10k", "$ 3.99", "STASH OF COINS", " New\nDeal_4"},
                        {"20k", "$ 4.99", "HEAP OF COINS", " New\nDeal_5"},
                        {"50k", "$ 5.99", "VAULT OF COINS", " New\nDeal_6"}};
    openStore(600);
    press("PlusButton_0");
    press("PlusButton_0");
    press("BuyButton_0");
    press("YesButton");
    EXPECT_FALSE(showing("Panel_StorePromptScreen"));
    EXPECT_TRUE(showing("Panel_CoinsPackageScreen"));
    for (int n = 1; n <= 6; ++n) {
        std::string k = std::to_string(n);
        // The object names count from 1 and the table from 0, so CoinsAmount_1 is checked against
        // rows[0].
        const Row& r = rows[n - 1];
        EXPECT_EQ(text("CoinsAmount_" + k), r.amount);
        EXPECT_EQ(text("CoinsPrice_" + k), r.price);
        EXPECT_EQ(text("PackageText_" + k), r.name);
        EXPECT_EQ(text("BestDealText_" + k), r.badge);
        EXPECT_FALSE(showing("BestDeal_" + k)) << "badge " << n;
        press("BuyPack_" + k);
    }
    expectCounts(600, 0);
    EXPECT_TRUE(showing("Panel_CoinsPackageScreen"));
    EXPECT_FALSE(showing("Panel_TransactionPromptScreen"));
    EXPECT_FALSE(showing("Panel_TransactionFailedScreen"));

    press("CoinsCloseButton");
    EXPECT_FALSE(showing("Panel_CoinsPackageScreen"));
    EXPECT_TRUE(showing("Panel_StoreScreen"));
    EXPECT_EQ(balance(), "-400");  // the cart stays until No, back or a buy
}

// An empty cart costs nothing, so the balance alone would let the buy through; the store has to
// look at the quantity and answer with a message instead.
TEST_F(StoreTest, BuyingAnEmptyCartOnlySaysSo) {
    openStore(1200, 1);
    press("MinusButton_0");  // minus at 0 does nothing
    expectCart(0);
    EXPECT_EQ(balance(), "1200");
    press("BuyButton_0");
    EXPECT_TRUE(showing("Panel_TransactionPromptScreen"));
    EXPECT_EQ(text("Transactiontext"), "Add item to your\ncart first.");
    expectCounts(1200, 1);

    press("OkButton");
    press("PlusButton_0");
    // Plus and minus cancel out: 1200 goes to 700 and back to 1200, with no debt or heart left in
    // the cart.
    press("MinusButton_0");
    expectCart(0);
    EXPECT_EQ(balance(), "1200");
}

TEST_F(StoreTest, BackEmptiesTheCartAndHandsBackToTheRunner) {
    openStore(1200, 1);
    EXPECT_EQ(text("lbl_score"), "0");  // the HUD is drawn while running only
    press("PlusButton_0");
    // Opens the packages over the store, so that the back button below has more than one panel to
    // close.
    press("BuyCoinsButton");
    drive("call \"UI Root\" FailedScreenEnable");
    press("FailedOkButton");
    EXPECT_FALSE(showing("Panel_TransactionFailedScreen"));
    // The panel was just closed by its own OK. It is raised again so that it is up when back is
    // pressed.
    drive("call \"UI Root\" FailedScreenEnable");
    press("BackButton");
    for (const char* p : kPanels)
        EXPECT_FALSE(showing(p)) << p;
    expectCart(0);
    EXPECT_EQ(balance(), "1200");
    // The runner's AfterBuy redraws the HUD.
    EXPECT_EQ(text("lbl_score"), "1200");
    EXPECT_EQ(text("lbl_heart"), "1");

    // Back in the store, a buy charges the new cart only.
    drive("call \"UI Root\" moreCoinsClick");
    // One heart from the new cart leaves 1200 - 500 = 700 coins and 1 + 1 = 2 hearts. Had the
    // earlier heart stayed in the cart, the buy would have taken 1000 coins and given two.
    press("PlusButton_0");
    press("BuyButton_0");
    expectCounts(700, 2);
}

// Each case brings up a different set of panels, sends one back key and compares all the store
// panels with the expected list. One key may close one layer only: with the failed panel over the
// packages, the packages and the store both stay.
TEST_F(StoreTest, TheBackKeyClosesTheTopPanelOnlyWhenNothingElseIsUp) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;    // driver commands after the store opened
        std::vector<std::string> showing;  // store panels up after the back key
    };
    const Case cases[] = {
        {"the store alone closes", {}, {}},
        {"the packages close, the store stays",
         {"call \"UI Root\" BuyCoinsButtonClick"},
         {"Panel_StoreScreen"}},
        // Over the store, the back key is the prompt's own No or OK: the store stays.
        {"the prompt takes it",
         {"press PlusButton_0", "press BuyButton_0", "frames 1"},
         {"Panel_StoreScreen"}},
        {"the message box takes it", {"press BuyButton_0", "frames 1"}, {"Panel_StoreScreen"}},
        {"the failed panel takes it",
         {"call \"UI Root\" FailedScreenEnable", "frames 1"},
         {"Panel_StoreScreen"}},
        {"the failed panel over the packages takes it",
         {"call \"UI Root\" BuyCoinsButtonClick", "call \"UI Root\" FailedScreenEnable",
          "frames 1"},
         {"Panel_StoreScreen", "Panel_CoinsPackageScreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new game, since panels and cart would otherwise carry over from the
        // case before.
        restart();
        // With 100 coins a single heart is already too dear, so plus and buy raise the prompt,
        // while a buy with nothing in the cart raises the message box.
        openStore(100);
        for (auto& step : c.steps)
            drive(step);
        drive("key back");
        // The key is followed by one frame before the panels are compared.
        frames(1);
        for (const char* p : kPanels) {
            // The list holds std::string, so find compares the text of the names and not the
            // pointers in kPanels.
            bool want = std::find(c.showing.begin(), c.showing.end(), p) != c.showing.end();
            EXPECT_EQ(showing(p), want) << p;
        }
    }
}

// The store panel is never opened here, yet two panels that belong to it are up. The single key
// closes the failed panel through its OK, and the packages stay because the store does not act on
// the key while it is closed.
TEST_F(StoreTest, TheBackKeyWithoutTheStoreLeavesItsPanelsToTheirOwnWayBack) {
    game();
    launch();
    drive("call \"UI Root\" FailedScreenEnable");
    drive("call \"UI Root\" BuyCoinsButtonClick");
    frames(1);
    drive("key back");
    frames(1);
    EXPECT_FALSE(showing("Panel_TransactionFailedScreen")) << "its OK took the key";
    EXPECT_TRUE(showing("Panel_CoinsPackageScreen")) << "the store did not";
}

// The open store does not follow store::coin by itself. The label stays at "0" after the first
// frame and shows "900" only once the flag is raised; the store then lowers the flag, so each
// raise gives one reload.
TEST_F(StoreTest, TheBalanceReloadsWhenTheRunnerRaisesTheFlag) {
    openStore(0);
    store::coin = 900;  // coins picked up in the run
    frames(1);
    EXPECT_EQ(balance(), "0");
    state::StoreManagerScript::isOnceUpdateValue = true;
    frames(1);
    EXPECT_EQ(balance(), "900");
    EXPECT_FALSE(state::StoreManagerScript::isOnceUpdateValue);
}

// The click handlers take the pressed object and find the row from its name. Calling them by hand
// with objects that carry no row index shows that a wrong one is named in the log and changes
// nothing.
TEST_F(StoreTest, APressedObjectThatNamesNoRowIsReportedAndIgnored) {
    openStore(1200);
    engine::log::Capture log;
    drive("call \"UI Root\" PlusButtonClick \"UI Root\"");
    drive("call \"UI Root\" BuyButtonClick Transactiontext");
    EXPECT_EQ(log.count("\"UI Root\" does not name a store row"), 1) << log.text();
    EXPECT_EQ(log.count("\"Transactiontext\" does not name a store row"), 1) << log.text();
    EXPECT_EQ(balance(), "1200");
    // A buy on a real row with this empty cart would have raised the message box, so its absence
    // shows that the press was dropped before the cart was looked at.
    EXPECT_FALSE(showing("Panel_TransactionPromptScreen"));
}

}  // namespace

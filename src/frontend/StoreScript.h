#pragma once
// The coin store of every world scene, a component of "UI Root": coins buy hearts (two hearts
// buy a continue). A cart with one item, plus and minus per row, a running balance that may go
// negative, a buy button with its messages, a not-enough-coins prompt and a panel of coin
// packages that are shown but cannot be bought. Closing the store hands back to the world's
// runner (AfterBuy).
//
// The store writes "Total_Coins" and "Total_Hearts" directly and reads them back into
// store.coin and store.heart in the same frame, so the coin holder keeps the new counts.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

class StoreScript : public engine::Behaviour {
  public:
    engine::GameObject* ScrollView = nullptr;  // "StoreBg/Scroll View/StoreSetParent"
    std::vector<engine::GameObject*> StoreSet;
    int StoreSetLength = 10;
    float Initial_y = 110;
    float Difference_y = 115;
    engine::GameObject* UIRoot = nullptr;
    int TotalCoinStatusValue = 0;      // stored coins minus the cart
    std::vector<int> TotalPriceArray;  // quantity per item
    std::vector<std::string> TitleArray;
    std::vector<std::string> DescriptionArray;
    std::vector<int> CoinsTextPriceArray;
    std::vector<int> CoinsTextTotalArray;
    engine::GameObject* TotalCoinStatusPrice = nullptr;
    std::vector<engine::GameObject*> title, description, totalprice, coinstextprice;
    engine::GameObject* Panel_StoreScreen = nullptr;
    engine::GameObject* Panel_PromtScreen = nullptr;  // "Panel_StorePromptScreen"
    engine::GameObject* Panel_CoinsPackageScreen = nullptr;
    engine::GameObject* Panel_TransactionPromptScreen = nullptr;
    engine::GameObject* Panel_TransactionFailedScreen = nullptr;
    std::vector<engine::GameObject*> coinsamount, coinsamountprice, packagetext;
    std::vector<std::string> CoinsAmountArray, CoinsAmountPriceArray, PackageTextArray;
    engine::GameObject* Transactiontext = nullptr;
    std::vector<engine::GameObject*> BestDeal, BestDealText;
    std::vector<std::string> BestDealTextArray;
    std::vector<bool> DontShowBestDealOfferArray;
    std::vector<engine::GameObject*> PicImage;
    std::vector<std::string> PicImageArray;

    void start() override;
    void update() override;

    void moreCoinsClick();
    void PlusButtonClick(engine::GameObject* plus);
    void NegativeButtonClick(engine::GameObject* negative);
    void BuyButtonClick(engine::GameObject* buy);
    void OnBackbuttonClick();
    void BuyCoinsButtonClick();
    void OnYesbuttonClick();
    void OnNobuttonClick();
    void OnCoinsCloseButtonClick();
    void OnOkbuttonClick();
    void FailedScreenEnable();
    void OnFailedOkbuttonClick();
    // The coin packages are shown only; no coins can be bought for money.
    void OnBuy_1_ButtonClick() {}
    void OnBuy_2_ButtonClick() {}
    void OnBuy_3_ButtonClick() {}
    void OnBuy_4_ButtonClick() {}
    void OnBuy_5_ButtonClick() {}
    void OnBuy_6_ButtonClick() {}

    static const engine::HandlerTable<StoreScript> handlers;

  private:
    void InitArray();
    void RealCoinsSetInit();
    void InitRowObjects();
    void FindDataValues();
    void SetDataValues();

    void showBalance();
    void redrawRow(int k);
    void emptyCart();
    void message(const char* text);
    void showPackages();
    int storedCoins() const;
    bool ready(const char* handler) const;
    // The item of a row's button, from the "_" and index that the row gave its name.
    int itemOf(const engine::GameObject* button, const char* handler) const;

    bool bound_ = false;
};

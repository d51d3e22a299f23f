/*
 * Runs the store: a cart of items paid with coins, and the panels for coin packages and messages.
 * TotalCoinStatusValue is a preview of the balance that drops as items enter the cart and may go
 * below zero; the stored Total_Coins changes only when BuyButtonClick accepts the cart. Leaving
 * the store or answering No empties the cart and takes the preview back from the settings. Start
 * builds and binds everything before it sets bound_, and the handlers and update do nothing until
 * then.
 */
#include "frontend/StoreScript.h"

#include <stdexcept>

#include "frontend/store.h"
#include "platform/core/engine.h"
#include "platform/core/saturate.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "state/StoreManagerScript.h"
#include "state/calls.h"

using engine::GameObject;

namespace {
constexpr const char* kRowTemplate = "StorePrefab/SetOfStore";
// InitArray fills its item lists by hand, so a larger count needs a further entry in each of them.
constexpr int kItems = 1;
constexpr int kPackages = 6;
constexpr const char* kEmptyCart = "Add item to your\ncart first.";
constexpr const char* kBought = "Items Bought\nsuccessfully.";

// Display texts only: the amount and price are strings shown on labels, not numbers to compute
// with.
struct Package {
    const char* amount;
    const char* price;
    const char* name;
    const char* badge;
};
constexpr Package kPackageRows[kPackages] = {
    {.amount = "1k", .price = "$ 0.99", .name = "STACK OF COINS", .badge = " New\nDeal_1"},
    {.amount = "2k", .price = "$ 1.99", .name = "PILE OF COINS", .badge = " New\nDeal_2"},
    {.amount = "5k", .price = "$ 2.99", .name = "WALLET OF COINS", .badge = " New\nDeal_3"},
    {.amount = "10k", .price = "$ 3.99", .name = "STASH OF COINS", .badge = " New\nDeal_4"},
    {.amount = "20k", .price = "$ 4.99", .name = "HEAP OF COINS", .badge = " New\nDeal_5"},
    {.amount = "50k", .price = "$ 5.99", .name = "VAULT OF COINS", .badge = " New\nDeal_6"},
};

// Searches depth first and returns the first match, looking at a child before that child's own
// subtree. The root itself is not tested, and null means no match.
GameObject* descendant(GameObject* root, const std::string& name) {
    for (GameObject* c : root->children()) {
        if (c->name() == name) return c;
        if (GameObject* d = descendant(c, name)) return d;
    }
    return nullptr;
}

// Hands the same object back once it is known to carry the widget, so a lookup and its check fit
// in one expression. The error text knows two widget kinds: whatever is not a Label is reported as
// a UISprite.
template <class Widget>
GameObject* withWidget(GameObject* o) {
    if (!o->get<Widget>())
        throw std::runtime_error("\"" + o->path() + "\" has no " +
                                 (std::is_same_v<Widget, engine::Label> ? "Label" : "UISprite"));
    return o;
}

template <class Widget>
GameObject* requireWidget(GameObject* within, const std::string& name) {
    GameObject* o = descendant(within, name);
    if (!o) throw std::runtime_error("no object \"" + name + "\" in \"" + within->path() + "\"");
    return withWidget<Widget>(o);
}

// Dereferences the label without a test, so pass only objects that start has checked through
// withWidget or by hand.
void setText(GameObject* o, const std::string& text) {
    o->get<engine::Label>()->text = text;
}

// Labels and sprites of a row get "_" and the row's index, so that row k's controls are unique
// and tell their handlers which item they belong to.
void renameWidgets(GameObject* o, int k) {
    // A "Title" in row 0 becomes "Title_0", the name FindDataValues looks for. Objects with
    // neither a label nor a sprite keep their names, but their children are still visited. Run it
    // once per row, since a second pass would append another suffix.
    for (GameObject* c : o->children()) {
        if (c->get<engine::Label>() || c->get<engine::UISprite>())
            c->setName(c->name() + "_" + std::to_string(k));
        renameWidgets(c, k);
    }
}

// Appends to the list without clearing it, and includes the button on the starting object itself.
void collectButtons(GameObject* o, std::vector<engine::Button*>& out) {
    if (auto* b = o->get<engine::Button>()) out.push_back(b);
    for (GameObject* c : o->children())
        collectButtons(c, out);
}
}  // namespace

const engine::HandlerTable<StoreScript> StoreScript::handlers = {
    {"moreCoinsClick", &StoreScript::moreCoinsClick},
    {"PlusButtonClick", &StoreScript::PlusButtonClick},
    {"NegativeButtonClick", &StoreScript::NegativeButtonClick},
    {"BuyButtonClick", &StoreScript::BuyButtonClick},
    {"OnBackbuttonClick", &StoreScript::OnBackbuttonClick},
    {"BuyCoinsButtonClick", &StoreScript::BuyCoinsButtonClick},
    {"OnYesbuttonClick", &StoreScript::OnYesbuttonClick},
    {"OnNobuttonClick", &StoreScript::OnNobuttonClick},
    {"OnCoinsCloseButtonClick", &StoreScript::OnCoinsCloseButtonClick},
    {"OnOkbuttonClick", &StoreScript::OnOkbuttonClick},
    {"FailedScreenEnable", &StoreScript::FailedScreenEnable},
    {"OnFailedOkbuttonClick", &StoreScript::OnFailedOkbuttonClick},
    {"OnBuy_1_ButtonClick", &StoreScript::OnBuy_1_ButtonClick},
    {"OnBuy_2_ButtonClick", &StoreScript::OnBuy_2_ButtonClick},
    {"OnBuy_3_ButtonClick", &StoreScript::OnBuy_3_ButtonClick},
    {"OnBuy_4_ButtonClick", &StoreScript::OnBuy_4_ButtonClick},
    {"OnBuy_5_ButtonClick", &StoreScript::OnBuy_5_ButtonClick},
    {"OnBuy_6_ButtonClick", &StoreScript::OnBuy_6_ButtonClick},
};

// --- Start ---------------------------------------------------------------------------------------

void StoreScript::start() {
    // A missing object stops the start here with an exception, which leaves bound_ false and the
    // store inert instead of half bound.
    Panel_StoreScreen = &requireObject("Panel_StoreScreen");
    Panel_PromtScreen = &requireObject("Panel_StorePromptScreen");
    Panel_CoinsPackageScreen = &requireObject("Panel_CoinsPackageScreen");
    Panel_TransactionPromptScreen = &requireObject("Panel_TransactionPromptScreen");
    Panel_TransactionFailedScreen = &requireObject("Panel_TransactionFailedScreen");
    ScrollView = requireObject("StoreBg").child("Scroll View/StoreSetParent");
    if (!ScrollView)
        throw std::runtime_error("no \"Scroll View/StoreSetParent\" under \"StoreBg\"");
    UIRoot = &requireObject("UI Root");
    Transactiontext = withWidget<engine::Label>(&requireObject("Transactiontext"));

    // The order matters: the lists give the number of rows, the rows must exist and be renamed
    // before their widgets can be found, and the widgets must be found before they are filled.
    InitArray();
    RealCoinsSetInit();
    InitRowObjects();
    FindDataValues();
    SetDataValues();

    TotalCoinStatusPrice = Panel_StoreScreen->child("Window/TotalCoinStatusPrice");
    if (!TotalCoinStatusPrice || !TotalCoinStatusPrice->get<engine::Label>())
        throw std::runtime_error("no label \"Panel_StoreScreen/Window/TotalCoinStatusPrice\"");
    // Set only after each lookup has succeeded; from here on the handlers may use the pointers
    // without testing them.
    bound_ = true;
    showBalance();

    for (GameObject* p : {Panel_StoreScreen, Panel_CoinsPackageScreen, Panel_PromtScreen,
                          Panel_TransactionPromptScreen, Panel_TransactionFailedScreen})
        p->setActive(false);
}

// Sets up an empty cart. Despite its name, TotalPriceArray holds the quantity of each item,
// CoinsTextPriceArray the price of one, and CoinsTextTotalArray their product.
void StoreScript::InitArray() {
    TotalCoinStatusValue = 0;
    StoreSetLength = kItems;
    auto& prefs = engine().require<engine::Settings>();
    // A first run stores a balance of 0, so that the key exists when update later tests for it.
    if (prefs.hasKey("Total_Coins"))
        TotalCoinStatusValue = store::storedCount(prefs, "Total_Coins");
    else
        prefs.setInt("Total_Coins", 0);
    TotalPriceArray.assign(StoreSetLength, 0);
    TitleArray = {"Heart"};
    DescriptionArray = {"Use Heart And Survive More"};
    CoinsTextPriceArray = {500};
    PicImageArray = {"1"};
    CoinsTextTotalArray.resize(StoreSetLength);
    for (int k = 0; k < StoreSetLength; ++k)
        CoinsTextTotalArray[k] = CoinsTextPriceArray[k] * TotalPriceArray[k];
}

void StoreScript::RealCoinsSetInit() {
    CoinsAmountArray.clear();
    CoinsAmountPriceArray.clear();
    PackageTextArray.clear();
    BestDealTextArray.clear();
    for (const Package& p : kPackageRows) {
        CoinsAmountArray.push_back(p.amount);
        CoinsAmountPriceArray.push_back(p.price);
        PackageTextArray.push_back(p.name);
        BestDealTextArray.push_back(p.badge);
    }
    // The package widget lists get their full length now because FindDataValues assigns them by
    // index, while it appends to the row lists.
    for (auto* v : {&coinsamount, &coinsamountprice, &packagetext, &BestDeal, &BestDealText})
        v->assign(kPackages, nullptr);
    DontShowBestDealOfferArray.assign(kPackages, false);
}

// Creates one row per item under the scroll view and turns its buttons toward this component.
// Initial_y is a running position, lowered by Difference_y after each row and not reset, so a
// second call would continue below the first rows.
void StoreScript::InitRowObjects() {
    StoreSet.clear();
    for (int k = 0; k < StoreSetLength; ++k) {
        GameObject* row = engine().instantiate(kRowTemplate, {}, {});
        row->setName("StoreSet_" + std::to_string(k));
        row->setParent(ScrollView, false);
        row->transform().setLocalPosition({0, Initial_y, 0});
        row->transform().setLocalRotation({});
        row->transform().setLocalScale({1, 1, 1});
        // Must come before the widgets are looked up and before any press, as both depend on the
        // row number in the name.
        renameWidgets(row, k);
        // The rows' buttons talk to this store, whatever the template named.
        std::vector<engine::Button*> buttons;
        collectButtons(row, buttons);
        for (engine::Button* b : buttons)
            for (engine::Binding& call : b->onClick) {
                // The template's binding supplies only the handler name. It is looked up in this
                // component's own table, and an unknown name fails during start instead of at the
                // first press.
                const engine::ComponentType* type = engine::Registry::instance().of(*this);
                const engine::HandlerInfo* h = type ? type->handler(call.handlerName()) : nullptr;
                if (!h)
                    throw std::runtime_error("the row button \"" + b->gameObject().path() +
                                             "\" calls \"" + call.handlerName() +
                                             "\", which the store does not have");
                call.target = UIRoot;
                call.component = this;
                call.handler = h;
            }
        StoreSet.push_back(row);
        Initial_y -= Difference_y;
    }
}

// Binds the widgets by name: row names end in an index from 0, package names in a number from 1.
// The result lists run parallel to the text lists, so one index serves both.
void StoreScript::FindDataValues() {
    for (auto* v : {&title, &description, &totalprice, &coinstextprice, &PicImage})
        v->clear();
    for (int k = 0; k < StoreSetLength; ++k) {
        GameObject* row = StoreSet[k];
        std::string n = std::to_string(k);
        title.push_back(requireWidget<engine::Label>(row, "Title_" + n));
        description.push_back(requireWidget<engine::Label>(row, "DescriptionText_" + n));
        totalprice.push_back(requireWidget<engine::Label>(row, "TotalPrice_" + n));
        coinstextprice.push_back(requireWidget<engine::Label>(row, "CoinsTextPrice_" + n));
        PicImage.push_back(requireWidget<engine::UISprite>(row, "PicUpperImage_" + n));
    }
    GameObject* panel = Panel_CoinsPackageScreen;
    for (int i = 0; i < kPackages; ++i) {
        // Package index 0 belongs to "CoinsAmount_1", index 5 to "CoinsAmount_6".
        std::string n = std::to_string(i + 1);
        coinsamount[i] = requireWidget<engine::Label>(panel, "CoinsAmount_" + n);
        coinsamountprice[i] = requireWidget<engine::Label>(panel, "CoinsPrice_" + n);
        packagetext[i] = requireWidget<engine::Label>(panel, "PackageText_" + n);
        BestDeal[i] = requireWidget<engine::UISprite>(panel, "BestDeal_" + n);
        BestDealText[i] = requireWidget<engine::Label>(panel, "BestDealText_" + n);
    }
}

// Needs both the lists and the bound widgets. The quantity and price labels go through redrawRow,
// so the first display has the same form as later ones.
void StoreScript::SetDataValues() {
    for (int k = 0; k < StoreSetLength; ++k) {
        setText(title[k], TitleArray[k]);
        setText(description[k], DescriptionArray[k]);
        redrawRow(k);
        PicImage[k]->get<engine::UISprite>()->setSprite(PicImageArray[k]);
    }
    for (int i = 0; i < kPackages; ++i) {
        setText(coinsamount[i], CoinsAmountArray[i]);
        setText(coinsamountprice[i], CoinsAmountPriceArray[i]);
        setText(packagetext[i], PackageTextArray[i]);
        setText(BestDealText[i], BestDealTextArray[i]);
    }
}

// --- Frame ---------------------------------------------------------------------------------------

void StoreScript::update() {
    if (!bound_) return;
    auto& prefs = engine().require<engine::Settings>();
    // The flag is lowered on use, so one request causes one reload; without a stored balance it
    // stays raised.
    if (prefs.hasKey("Total_Coins") && state::StoreManagerScript::isOnceUpdateValue) {
        state::StoreManagerScript::isOnceUpdateValue = false;
        TotalCoinStatusValue = store::storedCount(prefs, "Total_Coins");
        showBalance();
    }
    if (!engine().input().backKeyDown()) return;
    // While a prompt or message is up, the Back key does nothing here and the player must use its
    // buttons. Otherwise it closes one layer at a time: the packages panel first, the store on the
    // next press.
    bool overlay = Panel_PromtScreen->activeSelf() || Panel_TransactionPromptScreen->activeSelf() ||
                   Panel_TransactionFailedScreen->activeSelf();
    if (overlay || !Panel_StoreScreen->activeSelf()) return;
    if (!Panel_CoinsPackageScreen->activeSelf())
        OnBackbuttonClick();
    else
        OnCoinsCloseButtonClick();
}

// Guards each button handler. If start threw, the widget pointers may be null, so the handler logs
// its name and leaves before using them.
bool StoreScript::ready(const char* handler) const {
    if (!bound_)
        engine::log::error("StoreScript.", handler,
                           ": the store did not start (see the scene error above); nothing done");
    return bound_;
}

// --- Cart ----------------------------------------------------------------------------------------

int StoreScript::storedCoins() const {
    return store::storedCount(engine().require<engine::Settings>(), "Total_Coins");
}

void StoreScript::showBalance() {
    setText(TotalCoinStatusPrice, std::to_string(TotalCoinStatusValue));
}

// Recomputes the total from price and quantity and redraws both labels; call it after each change
// of quantity. Three hearts at 500 read "500 x 3 = 1500", and a product too large for an int is
// held at the limit.
void StoreScript::redrawRow(int k) {
    CoinsTextTotalArray[k] = engine::saturatingMul(CoinsTextPriceArray[k], TotalPriceArray[k]);
    setText(totalprice[k], std::to_string(TotalPriceArray[k]));
    setText(coinstextprice[k], std::to_string(CoinsTextPriceArray[k]) + " x " +
                                   std::to_string(TotalPriceArray[k]) + " = " +
                                   std::to_string(CoinsTextTotalArray[k]));
}

// Clears the quantities only. The caller must set the preview balance as well, from the stored
// coins or after a purchase.
void StoreScript::emptyCart() {
    for (int k = 0; k < StoreSetLength; ++k) {
        TotalPriceArray[k] = 0;
        redrawRow(k);
    }
}

int StoreScript::itemOf(const GameObject* button, const char* handler) const {
    const std::string name = button ? button->name() : "";
    size_t cut = name.find('_');
    // Takes the part between the first and second "_", or up to the end if there is no second:
    // both "Plus_0" and "Plus_0_x" give "0". A null button or a name without "_" gives an empty
    // piece, which matches no row.
    std::string piece =
        cut == std::string::npos ? "" : name.substr(cut + 1, name.find('_', cut + 1) - cut - 1);
    // Compares as text, so "00" or "0a" is refused where a number parser might accept it.
    for (int k = 0; k < StoreSetLength; ++k)
        if (piece == std::to_string(k)) return k;
    engine::log::error("StoreScript.", handler, ": the pressed object \"", name,
                       "\" does not name a store row (\"<name>_<row from 0 to ", StoreSetLength - 1,
                       ">\")");
    return -1;
}

void StoreScript::PlusButtonClick(GameObject* plus) {
    if (!ready("PlusButtonClick")) return;
    int k = itemOf(plus, "PlusButtonClick");
    if (k < 0) return;
    // The balance is not checked here. With 1200 coins, two hearts leave 200 and a third makes it
    // -300; BuyButtonClick is what refuses the purchase.
    TotalCoinStatusValue = engine::saturatingAdd(TotalCoinStatusValue, -CoinsTextPriceArray[k]);
    showBalance();
    TotalPriceArray[k] = engine::saturatingAdd(TotalPriceArray[k], 1);
    redrawRow(k);
}

void StoreScript::NegativeButtonClick(GameObject* negative) {
    if (!ready("NegativeButtonClick")) return;
    int k = itemOf(negative, "NegativeButtonClick");
    // At quantity 0 nothing is given back, otherwise repeated presses would raise the preview
    // above the stored balance.
    if (k < 0 || TotalPriceArray[k] < 1) return;
    TotalCoinStatusValue = engine::saturatingAdd(TotalCoinStatusValue, CoinsTextPriceArray[k]);
    showBalance();
    --TotalPriceArray[k];
    redrawRow(k);
}

void StoreScript::message(const char* text) {
    Panel_TransactionPromptScreen->setActive(true);
    setText(Transactiontext, text);
}

// Settles the whole cart at once: the preview already has the cost taken off, so its sign alone
// tells whether the coins suffice. An empty cart gets a message and leaves the settings as they
// are.
void StoreScript::BuyButtonClick(GameObject* buy) {
    if (!ready("BuyButtonClick")) return;
    int k = itemOf(buy, "BuyButtonClick");
    if (k < 0) return;
    if (TotalPriceArray[k] == 0) {
        message(kEmptyCart);
        return;
    }
    auto& prefs = engine().require<engine::Settings>();
    if (TotalCoinStatusValue < 0) {
        // Too few coins: the cart and the negative preview stay as they are while the prompt
        // offers the coin packages.
        Panel_PromtScreen->setActive(true);
    } else {
        // The hearts must be added before emptyCart, which sets the quantity to 0. With 3 hearts
        // stored and 2 in the cart, Total_Hearts becomes 5.
        message(kBought);
        // Item 0 is the heart.
        prefs.setInt(
            "Total_Hearts",
            engine::saturatingAdd(store::storedCount(prefs, "Total_Hearts"), TotalPriceArray[0]));
        store::heart = store::storedCount(prefs, "Total_Hearts");
        emptyCart();
        // The preview is the new balance: 1200 coins less two hearts at 500 stores 200. It is then
        // read back, so the label shows the stored amount.
        prefs.setInt("Total_Coins", TotalCoinStatusValue);
        TotalCoinStatusValue = store::storedCount(prefs, "Total_Coins");
        showBalance();
    }
    // Brings the shared coin count in line with the settings, also after a refused purchase.
    store::coin = store::storedCount(prefs, "Total_Coins");
}

// --- Panels --------------------------------------------------------------------------------------

void StoreScript::showPackages() {
    Panel_CoinsPackageScreen->setActive(true);
    for (int i = 0; i < kPackages; ++i)
        if (!DontShowBestDealOfferArray[i]) BestDeal[i]->setActive(false);
}

// Goes from the too-few-coins prompt to the packages and keeps the cart, so the player returns to
// the same selection.
void StoreScript::OnYesbuttonClick() {
    if (!ready("OnYesbuttonClick")) return;
    Panel_PromtScreen->setActive(false);
    showPackages();
}

void StoreScript::BuyCoinsButtonClick() {
    if (!ready("BuyCoinsButtonClick")) return;
    showPackages();
}

void StoreScript::OnCoinsCloseButtonClick() {
    if (!ready("OnCoinsCloseButtonClick")) return;
    Panel_CoinsPackageScreen->setActive(false);
}

// Declining gives up the cart, so the preview must return to the stored coins or it would stay
// negative.
void StoreScript::OnNobuttonClick() {
    if (!ready("OnNobuttonClick")) return;
    Panel_PromtScreen->setActive(false);
    emptyCart();
    TotalCoinStatusValue = storedCoins();
    showBalance();
}

// An unpaid cart is dropped on leaving. The world's AfterBuy is called last, when the settings
// hold the final balance and all store panels are hidden.
void StoreScript::OnBackbuttonClick() {
    if (!ready("OnBackbuttonClick")) return;
    emptyCart();
    TotalCoinStatusValue = storedCoins();
    showBalance();
    for (GameObject* p : {Panel_StoreScreen, Panel_CoinsPackageScreen, Panel_PromtScreen,
                          Panel_TransactionPromptScreen, Panel_TransactionFailedScreen})
        p->setActive(false);
    state::callCurrentWorld(engine(), "AfterBuy");
}

// Closes the message only; after a purchase BuyButtonClick has already emptied the cart.
void StoreScript::OnOkbuttonClick() {
    if (!ready("OnOkbuttonClick")) return;
    Panel_TransactionPromptScreen->setActive(false);
}

void StoreScript::FailedScreenEnable() {
    if (!ready("FailedScreenEnable")) return;
    Panel_TransactionFailedScreen->setActive(true);
}

void StoreScript::OnFailedOkbuttonClick() {
    if (!ready("OnFailedOkbuttonClick")) return;
    Panel_TransactionFailedScreen->setActive(false);
}

// Opens the store panel itself, not the packages. The cart needs no reset, because start and
// OnBackbuttonClick both leave it empty.
void StoreScript::moreCoinsClick() {
    if (!ready("moreCoinsClick")) return;
    Panel_StoreScreen->setActive(true);
}

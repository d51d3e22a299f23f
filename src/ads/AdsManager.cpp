/*
 * Runs ad network 3 for the ad engine. awake picks the ids and builds the listeners, ShowBanner
 * starts the network when it is not yet up, and the network's answers go back to
 * AdEngine::_instance as a finished banner step or a failed load. Loading and showing a banner are
 * separate: a ShowBanner that has to load does not show, and a later call with the same position
 * does. Interstitial and rewarded calls are only passed on to their listener objects.
 */
#include "ads/AdsManager.h"

#include "ads/AdEngine.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

// Shared by all managers, so one that arrives with a later scene finds the network already up and
// does not initialize it again.
bool AdsManager::isInitializeAds = false;
AdsManager* AdsManager::instance = nullptr;

namespace {
using engine::adsdk::net3::BannerPosition;

// Passes the network's two start-up answers on to the manager. The error code is dropped; only the
// message goes further.
class InitListener : public engine::adsdk::net3::InitializationListener {
  public:
    explicit InitListener(AdsManager& m) : manager_(m) {}
    void onInitializationComplete() override { manager_.OnInitializationComplete(); }
    void onInitializationFailed(engine::adsdk::net3::InitializationError,
                                const std::string& message) override {
        manager_.OnInitializationFailed(message);
    }

  private:
    AdsManager& manager_;
};
}  // namespace

AdsManager::~AdsManager() {
    // Only the manager that holds instance clears it; a second one that goes away leaves the first
    // reachable.
    if (instance == this) instance = nullptr;
}

void AdsManager::configure(engine::Config& c) {
    c.field("_androidGameId", _androidGameId);
    c.field("_iOsGameId", _iOsGameId);
    c.field("_testMode", _testMode);
    c.field("_enablePerPlacementMode", _enablePerPlacementMode);
    c.field("_androidBannerUnitId", _androidBannerUnitId);
    c.field("_iOsBannerUnitId", _iOsBannerUnitId);
    c.field("_androidInterUnitId", _androidInterUnitId);
    c.field("_iOsInterUnitId", _iOsInterUnitId);
    c.field("_androidRewardUnitId", _androidRewardUnitId);
    c.field("_iOsRewardUnitId", _iOsRewardUnitId);
    // SetBannerPosition overwrites this from banner_pos before each load, so the configured value
    // lasts only until the first banner load.
    c.choice("_bannerPosition", _bannerPosition,
             {{"TOP_CENTER", BannerPosition::TopCenter},
              {"BOTTOM_CENTER", BannerPosition::BottomCenter}});
}

// Looks the network up anew on each call. The result can be null, so it is tested before use, here
// or in the listeners that awake hands it to.
engine::adsdk::Network3* AdsManager::sdk() {
    return engine::adsdk::Network3::of(engine());
}

void AdsManager::awake() {
    // The first manager to wake keeps instance; a later one still sets up its own ids and
    // listeners.
    if (!instance) instance = this;
    // The desktop runs the Android build's settings; there is no iPhone player here.
    _bannerId = _androidBannerUnitId;
    _interstitialId = _androidInterUnitId;
    _rewardedId = _androidRewardUnitId;
    // The listeners keep their own copies of the ids, so the ids must be set before this and later
    // changes to them do not get through. They must be held by shared_ptr, because they hand out
    // weak pointers to themselves.
    interstitialNet3 = std::make_shared<InterstitialNet3>(sdk(), _interstitialId, _rewardedId);
    rewardNet3 = std::make_shared<RewardNet3>(sdk(), _interstitialId, _rewardedId);
    initListener_ = std::make_shared<InitListener>(*this);
}

void AdsManager::InitializeAds() {
    // The flag is set by the completion report, not by the request, so a call made while an
    // earlier one is still pending goes to the network again.
    if (isInitializeAds) return;
    _gameId = _androidGameId;
    if (auto* s = sdk()) s->initialize(_gameId, _testMode, _enablePerPlacementMode, initListener_);
}

void AdsManager::OnInitializationComplete() {
    // Every repeat of the start-up reports; the banner waits only for the first.
    const bool first = !isInitializeAds;
    isInitializeAds = true;
    if (first && AdEngine::_instance) AdEngine::_instance->bannerStepDone();
}

void AdsManager::OnBannerLoaded() {
    if (AdEngine::_instance) AdEngine::_instance->bannerStepDone();
}

void AdsManager::OnInitializationFailed(const std::string& message) {
    // A later ShowBanner or configuration answer tries again.
    engine::log::info("ads: network 3 did not initialize: ", message);
}

// For example, banner_pos starts as Bottom_Center. ShowBanner(Top_Center) on a running network
// hides a loaded banner and loads one for the top; the next ShowBanner(Top_Center) shows it if it
// has loaded by then, or else loads again.
void AdsManager::ShowBanner(BannerPos bannerPos) {
    auto* s = sdk();
    if (!s) return;
    if (!isInitializeAds) {
        // This pass only starts the network: nothing is loaded and bannerPos is not stored.
        InitializeAds();
        return;
    }
    // The network's reports reach the manager through instance, which a gone manager clears.
    engine::adsdk::net3::BannerOptions options;
    options.clicked = [] {
        if (instance) instance->OnBannerClicked();
    };
    options.shown = [] {
        if (instance) instance->OnBannerShown();
    };
    options.hidden = [] {
        if (instance) instance->OnBannerHidden();
    };
    if (bannerPos != banner_pos) {
        // Must be stored before LoadBanner, which takes the position from banner_pos.
        banner_pos = bannerPos;
        if (s->isBannerLoaded()) s->hideBanner(true);
        LoadBanner();
    } else if (s->isBannerLoaded()) {
        s->showBanner(_bannerId, std::move(options));
    } else {
        LoadBanner();
    }
}

void AdsManager::LoadBanner() {
    // The position goes to the network ahead of the load request, so that the load is made with
    // the new one.
    SetBannerPosition();
    engine::adsdk::net3::BannerLoadOptions options;
    options.loaded = [] {
        if (instance) instance->OnBannerLoaded();
    };
    options.failed = [](const std::string& message) {
        if (instance) instance->OnBannerError(message);
    };
    if (auto* s = sdk()) s->loadBanner(_bannerId, std::move(options));
}

void AdsManager::SetBannerPosition() {
    if (banner_pos == BannerPos::Top_Center)
        _bannerPosition = BannerPosition::TopCenter;
    else if (banner_pos == BannerPos::Bottom_Center)
        _bannerPosition = BannerPosition::BottomCenter;
    if (auto* s = sdk()) s->setBannerPosition(_bannerPosition);
}

void AdsManager::OnBannerError(const std::string& message) {
    engine::log::info("ads: network 3 banner did not load: ", message);
    // Lets the ad engine's banner walk go on; no retry is made here.
    if (AdEngine::_instance) AdEngine::_instance->Banner_load_failed();
}

void AdsManager::HideBanner() {
    if (auto* s = sdk(); s && s->isBannerLoaded()) s->hideBanner(false);
}

void AdsManager::LoadInterstitial() {
    // The listener objects exist from awake on; a call before that does nothing.
    if (interstitialNet3) interstitialNet3->Load();
}

void AdsManager::ShowInterstitial() {
    if (interstitialNet3) interstitialNet3->Show();
}

void AdsManager::LoadRewarded() {
    if (rewardNet3) rewardNet3->Load();
}

void AdsManager::ShowRewarded() {
    if (rewardNet3) rewardNet3->Show();
}

#pragma once
// Ad network 3 for the ad engine: it initializes the network, loads and shows its banner, and
// hands interstitial and rewarded loads and shows to the two listener objects, whose reports
// go back into the ad engine's walks. The network's game ids and unit ids are scene settings.

#include <memory>
#include <string>

#include "ads/Net3Listeners.h"
#include "platform/adsdk/network3.h"
#include "platform/core/component.h"

enum class BannerPos { Top_Center = 0, Bottom_Center = 1 };

class AdsManager : public engine::Behaviour {
  public:
    std::string _androidGameId, _iOsGameId;
    bool _testMode = true;
    bool _enablePerPlacementMode = true;
    std::string _gameId;
    std::string _androidBannerUnitId = "Banner_Android", _iOsBannerUnitId = "Banner_iOS";
    std::string _androidInterUnitId = "Interstitial_Android", _iOsInterUnitId = "Interstitial_iOS";
    std::string _androidRewardUnitId = "Rewarded_Android", _iOsRewardUnitId = "Rewarded_iOS";
    engine::adsdk::net3::BannerPosition _bannerPosition =
        engine::adsdk::net3::BannerPosition::BottomCenter;
    BannerPos banner_pos = BannerPos::Bottom_Center;
    std::string _rewardedId, _interstitialId, _bannerId;
    static bool isInitializeAds;
    std::shared_ptr<InterstitialNet3> interstitialNet3;
    std::shared_ptr<RewardNet3> rewardNet3;
    static AdsManager* instance;

    ~AdsManager() override;
    void configure(engine::Config& c) override;
    void awake() override;

    void InitializeAds();
    void ShowBanner(BannerPos bannerPos);
    void HideBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewarded();
    void ShowRewarded();

    // The network's reports to the manager.
    void OnInitializationComplete();
    void OnInitializationFailed(const std::string& message);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

  private:
    void LoadBanner();
    void SetBannerPosition();
    engine::adsdk::Network3* sdk();

    // The manager's listener for the network's initialization, alive as long as the manager.
    std::shared_ptr<engine::adsdk::net3::InitializationListener> initListener_;
};

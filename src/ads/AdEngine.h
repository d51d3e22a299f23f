#pragma once
// The game's single ad engine, reached through AdEngine._instance. It asks the maker's server
// which ad networks to use for each format, walks those lists when an interstitial, a rewarded
// video or the banner is asked for, and tells the ad prompts what it is doing through five
// static events. Callers ask and go on: the calls return at once and never report failure.
// Until the engine is created (in the boot scene) _instance is null and callers skip their
// requests.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdEvent.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {
class HttpRequest;
namespace adsdk {
class Net1Ad;
}
}  // namespace engine

class AdEngine : public engine::Behaviour {
  public:
    // The events' handler types.
    using LoadingAd = std::function<void()>;
    using AdComplete = std::function<void()>;
    using InterLoadingAd = std::function<void()>;
    using InterAdComplete = std::function<void()>;

    // --- Configuration ----------------------------------------------------------------------
    int bannerId = 3, fullAdId = 3, rewardAdId = 3;  // the network in use per format
    int fulladType = 1;  // 1 interstitial, 2 a video as interstitial, else none
    int bannerPriorityIndex = 0, fullAdPriorityIndex = 0, videoAdPriorityIndex = 0;
    std::vector<int> bannerPriority, fulladPriority, videoadPriority;
    static constexpr std::array<int, 2> BannersdkArray{3, 5};
    static constexpr std::array<int, 3> FullsdkArray{3, 1, 5};
    static constexpr std::array<int, 2> RewardedsdkArray{3, 1};
    std::string versionName, language, osVersion, model, deviceId, appname;
    std::string appid;  // the app.id setting, "1116"
    static AdEngine* _instance;
    bool is_login = false;
    bool nativeAdBlank = false;  // the host's own banner stays blank
    std::string url;             // the probe; the server's jsads1.aspx unless the scene says

    // --- Full-screen mediation --------------------------------------------------------------
    bool rewardedAd = false;  // a request of the reward button is pending
    bool is_alternate_ads = false;
    std::shared_ptr<engine::adsdk::Net1Ad> net1Interstitial, net1Rewarded;
    static bool net1InterstitialReady, net1RewardedReady;
    static bool rewardEarned;  // a rewarded video was watched to the end

    static ads::AdEvent OnLoadingAd;       // a video walk starts
    static ads::AdEvent OnAdLoaded;        // a video is about to show, or none is left
    static ads::AdEvent OnSorryPrompt;     // no rewarded video to be had
    static ads::AdEvent OnInterLoadingAd;  // every interstitial request, first
    static ads::AdEvent OnInterAdLoaded;   // an interstitial is about to show, or none is left

    // The requests, also for controls in scene data and the script driver's call.
    static const engine::HandlerTable<AdEngine> handlers;

    ~AdEngine() override;
    void configure(engine::Config& c) override;
    void awake() override;
    void start() override;
    void update() override;

    bool Login();

    // Interstitial and rewarded requests, and the networks' reports on them.
    void fullAd();
    void videoAd();
    void showAfterResponse(bool show);
    void showVideoAfterResponse(bool show);
    void showfullAds();
    // A rewarded video reached its end (network 1's completion, network 3's completed show).
    void rewardVideoCompleted();

    // The banner.
    void UnHideAds();
    void UnHideAds(bool Top);
    void HideAds();
    void showNativeBanner(bool Top);
    void hideNativeBanner();
    void Banner_load_failed();
    int change_bannerPriority();
    // What the last UnHideAds lacked has come (the banner list, network 3's start, its loaded
    // banner): the banner still wanted is asked for again, so a menu that asked too early still
    // gets it. HideAds ends the wish.
    void bannerStepDone();

    // A configuration answer as the server's text arrives (ok false: the transfer failed) for
    // "banner", "inter" or "reward". False for another format name.
    bool handleConfiguration(std::string_view format, bool ok, const std::string& text);
    void handleProbe(bool ok, const std::string& text);
    // The script driver's answer in place of the server's: the request still under way is
    // dropped and the format starts again from an empty list.
    bool answerConfiguration(std::string_view format, const std::string& text);

  private:
    engine::Routine TestUrl();
    engine::Routine WaitForRequestBanner(std::shared_ptr<engine::HttpRequest> request);
    engine::Routine WaitForRequestIntertetial(std::shared_ptr<engine::HttpRequest> request);
    engine::Routine WaitForRequestVideo(std::shared_ptr<engine::HttpRequest> request);
    std::shared_ptr<engine::HttpRequest> postConfiguration(const char* endpoint);
    void gatherDeviceFacts();

    void initBanner();
    void initInterstitial();
    void initRewarded();
    void initializeNetwork3();
    // The interstitial and rewarded lists start alike: filtered (removeExtraFullId and
    // removeExtraVideoId), network 3 set up when named, the entry at the index in use.
    void initFullscreen(std::vector<int>& list, std::span<const int> supported, int index, int& id);
    void removeExtraBanId();

    void showBanner(bool top, bool Top);
    enum class BannerWish { None, Bottom, Top };
    BannerWish bannerWish_ = BannerWish::None;
    bool wishTop_ = false;  // the host banner's side for UnHideAds(Top)

    void fullAd_Inter();
    void showIntertetialAd();
    void intertetialvideoAd();
    void CheckRequestFullad();
    void CheckRequestVideoad();
    void CheckfulladRequestVideoad();
    void requestNet1Interstitial();
    void requestNet1Rewarded();
    void showNet1Interstitial();
    void showNet1Rewarded();
    std::shared_ptr<engine::adsdk::Net1Ad> LoadInterstitial();
    std::shared_ptr<engine::adsdk::Net1Ad> LoadRewarded();
    bool internetReachable() const;

    // Runs one public step of the engine: a host call that fails ends the step, is logged and
    // never reaches the caller.
    void step(std::string_view name, const std::function<void()>& body);
    // A report of a network, delivered later: only while this engine is still there.
    std::function<void()> report(std::function<void()> fn);
};

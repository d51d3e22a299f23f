// The ads part of the script driver's dump.

#include "ads/AdEngine.h"
#include "ads/AdLoading.h"
#include "ads/AdsManager.h"
#include "ads/ads.h"
#include "platform/adsdk/desktop_ads.h"
#include "platform/adsdk/network3.h"
#include "platform/core/engine.h"
#include "platform/host/analytics_upload.h"
#include "platform/host/desktop_activity.h"

namespace ads {
using json = nlohmann::json;

namespace {
// Most values come from the given engine, but the two ready flags and rewardEarned are statics.
// The keys repeat the field names, and a script that reads the dump depends on them, so renaming a
// field need not change its key.
json engineState(const AdEngine& a) {
    return {{"bannerId", a.bannerId},
            {"fullAdId", a.fullAdId},
            {"rewardAdId", a.rewardAdId},
            {"fulladType", a.fulladType},
            {"bannerPriority", a.bannerPriority},
            {"fulladPriority", a.fulladPriority},
            {"videoadPriority", a.videoadPriority},
            {"bannerPriorityIndex", a.bannerPriorityIndex},
            {"fullAdPriorityIndex", a.fullAdPriorityIndex},
            {"videoAdPriorityIndex", a.videoAdPriorityIndex},
            {"rewardedAd", a.rewardedAd},
            {"is_alternate_ads", a.is_alternate_ads},
            {"nativeAdBlank", a.nativeAdBlank},
            {"is_login", a.is_login},
            {"net1InterstitialReady", AdEngine::net1InterstitialReady},
            {"net1RewardedReady", AdEngine::net1RewardedReady},
            {"rewardEarned", AdEngine::rewardEarned},
            {"url", a.url},
            {"device",
             {{"versionName", a.versionName},
              {"language", a.language},
              {"osVersion", a.osVersion},
              {"model", a.model},
              {"appname", a.appname},
              {"appid", a.appid}}}};
}

// Both unit ids and the banner id are those that awake picked; _gameId stays empty until the first
// InitializeAds that gets past its flag test. Every position but Top_Center is written as
// "Bottom_Center".
json managerState(const AdsManager& m) {
    return {{"isInitializeAds", AdsManager::isInitializeAds},
            {"banner_pos", m.banner_pos == BannerPos::Top_Center ? "Top_Center" : "Bottom_Center"},
            {"_gameId", m._gameId},
            {"_bannerId", m._bannerId},
            {"_interstitialId", m._interstitialId},
            {"_rewardedId", m._rewardedId}};
}

// A prompt that is not set counts as not shown, so the dump has false there and not null. The
// whole hierarchy is asked, so a prompt below an inactive parent is not shown either.
json shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}
}  // namespace

// Builds the dump from whatever exists at the moment of the call, reading and changing nothing
// else.
json state(engine::Engine& e) {
    json s;
    // These two keys are always there, with null for a missing object. The parts below are left
    // out altogether when their source is missing, so a reader must test for the key first.
    s["engine"] = AdEngine::_instance ? engineState(*AdEngine::_instance) : json(nullptr);
    s["manager"] = AdsManager::instance ? managerState(*AdsManager::instance) : json(nullptr);
    if (auto* net3 = engine::adsdk::Network3::of(e)) s["net3"] = net3->state();
    if (auto* d = e.service<engine::adsdk::DesktopAds>()) s["screen"] = d->state();
    if (auto* host = e.service<engine::DesktopActivity>()) {
        // The screen state is fetched once, so the four values below come from the same answer.
        auto h = host->screen();
        s["host"] = {{"bannerShown", h.bannerShown},
                     {"bannerTop", h.bannerTop},
                     {"interstitialShown", h.interstitialShown},
                     {"interstitialAlternate", h.interstitialAlternate}};
    }
    if (auto* up = e.service<engine::AnalyticsUpload>())
        s["analytics"] = {{"queued", up->queued()}, {"sending", up->sending()}};
    // Without an AdLoading there is no "prompts" key, which differs from three prompts that are
    // all hidden: those give false three times.
    if (auto* l = AdLoading::instance)
        s["prompts"] = {{"loading", shown(l->LoadingPrompt)},
                        {"sorry", shown(l->SorryPrompt)},
                        {"interLoading", shown(l->InterLoadingPrompt)},
                        {"loadingpromtenable", l->loadingpromtenable}};
    return s;
}

}  // namespace ads

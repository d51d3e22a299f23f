/*
 * Makes the ads part known to the engine: component types by name, statics for inspection and
 * reset, and the ad requests that the game folders make through state/. Nothing is created here;
 * the connected requests look for the ad engine only when they are called.
 */
#include "ads/ads.h"

#include "ads/AdEngine.h"
#include "ads/AdLoading.h"
#include "ads/AdsManager.h"
#include "ads/AppAnalytics.h"
#include "ads/LoadingAd.h"
#include "ads/VideoAdCalling.h"
#include "platform/core/registry.h"
#include "platform/core/statics.h"
#include "state/AdEngine.h"

namespace ads {
namespace {
// Registers an instance pointer so that it reads as a plain true or false, with a second function
// that sets it to null. The pointer is captured by reference, so p must be a static and not a
// local.
template <class T>
void pointer(const char* name, T*& p) {
    engine::Statics::instance().addReadOnly(
        name, [&p] { return nlohmann::json(p != nullptr); }, [&p] { p = nullptr; });
}
}  // namespace

void registerTypes() {
    auto& r = engine::Registry::instance();
    r.add<AdEngine>("AdEngine");
    r.add<AdsManager>("AdsManager");
    r.add<AppAnalytics>("AppAnalytics");
    r.add<AdLoading>("AdLoading");
    r.add<LoadingAd>("LoadingAd");
    r.add<VideoAdCalling>("VideoAdCalling");

    auto& s = engine::Statics::instance();
    pointer("AdEngine._instance", AdEngine::_instance);
    pointer("AdsManager.instance", AdsManager::instance);
    pointer("AppAnalytics.instance", AppAnalytics::instance);
    pointer("AdLoading.instance", AdLoading::instance);
    s.add("AdEngine.rewardEarned", &AdEngine::rewardEarned);
    s.add("AdEngine.net1InterstitialReady", &AdEngine::net1InterstitialReady);
    s.add("AdEngine.net1RewardedReady", &AdEngine::net1RewardedReady);
    s.add("AdsManager.isInitializeAds", &AdsManager::isInitializeAds);
    s.add("VideoAdCalling.is_reward_btn", &VideoAdCalling::is_reward_btn);
    // The game folders ask through state/; a request before the engine exists is skipped.
    auto on = [](void (AdEngine::*fn)()) {
        return [fn] {
            if (AdEngine::_instance) (AdEngine::_instance->*fn)();
        };
    };
    state::AdEngine::connect({.fullAd = on(&AdEngine::fullAd),
                              .videoAd = on(&AdEngine::videoAd),
                              .HideAds = on(&AdEngine::HideAds),
                              .UnHideAds = on(&AdEngine::UnHideAds)});
    // The five event lists are statics and outlive the components that subscribe to them; clearing
    // them on reset keeps old handlers from being called afterwards.
    s.addReset([] {
        for (auto* e : {&AdEngine::OnLoadingAd, &AdEngine::OnAdLoaded, &AdEngine::OnSorryPrompt,
                        &AdEngine::OnInterLoadingAd, &AdEngine::OnInterAdLoaded})
            e->clear();
    });
}

}  // namespace ads

// The ad engine's banner: shown by the network in use (network 3, or the host's own banner),
// and moved on to the next network of the list, round and round, when network 3's banner does
// not load.

#include "ads/AdEngine.h"
#include "ads/AdsManager.h"
#include "platform/core/engine.h"
#include "platform/host/host_bridge.h"

namespace {
constexpr int kNet3 = 3, kHost = 5;
constexpr int kTop = 1, kBottom = 0;
}  // namespace

void AdEngine::UnHideAds() {
    bannerWish_ = BannerWish::Bottom;
    step("UnHideAds", [this] { showBanner(false, false); });
}

void AdEngine::UnHideAds(bool Top) {
    bannerWish_ = BannerWish::Top;
    wishTop_ = Top;
    step("UnHideAds", [this, Top] { showBanner(true, Top); });
}

// Network 3 goes to the top for UnHideAds(Top) whatever Top says; only the host's banner
// follows Top.
void AdEngine::showBanner(bool top, bool Top) {
    if (bannerPriority.empty()) return;
    if (bannerId == kNet3 && AdsManager::instance)
        AdsManager::instance->ShowBanner(top ? BannerPos::Top_Center : BannerPos::Bottom_Center);
    else if (bannerId == kHost && !nativeAdBlank)
        showNativeBanner(Top);
}

void AdEngine::bannerStepDone() {
    if (bannerWish_ == BannerWish::None) return;
    const bool top = bannerWish_ == BannerWish::Top;
    step("UnHideAds", [this, top] { showBanner(top, top && wishTop_); });
}

void AdEngine::HideAds() {
    bannerWish_ = BannerWish::None;
    step("HideAds", [this] {
        hideNativeBanner();
        if (AdsManager::isInitializeAds && AdsManager::instance) AdsManager::instance->HideBanner();
    });
}

void AdEngine::showNativeBanner(bool Top) {
    engine::HostBridge host(engine());
    host.setAdLayout(Top ? kTop : kBottom, 0);
    host.hideAds(false);
}

void AdEngine::hideNativeBanner() {
    engine::HostBridge(engine()).hideAds(true);
}

void AdEngine::Banner_load_failed() {
    const int failed = bannerId;
    step("Banner_load_failed", [this] {
        bannerId = change_bannerPriority();
        if (bannerId == kNet3) initializeNetwork3();
    });
    // Another network can show the wanted banner now; the same one again waits for the next
    // UnHideAds, so a banner that never loads is not asked for frame after frame.
    if (bannerId != failed) bannerStepDone();
}

int AdEngine::change_bannerPriority() {
    if (bannerPriority.empty()) return bannerId;  // nothing to move to
    if (bannerPriorityIndex < int(bannerPriority.size()) - 1)
        ++bannerPriorityIndex;
    else
        bannerPriorityIndex = 0;
    bannerId = bannerPriority[size_t(bannerPriorityIndex)];
    return bannerId;
}

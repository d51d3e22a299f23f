// The ad engine's interstitials and rewarded videos: each request walks its priority list, one
// network at a time, until a network has an ad, the host activity takes over, or the list is
// used up. Reports of an earlier walk act on the current one, as the networks report late.

#include "ads/AdEngine.h"
#include "ads/AdsManager.h"
#include "platform/adsdk/network1.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/host_bridge.h"

namespace {
constexpr int kNet1 = 1, kNet3 = 3, kHost = 5;
constexpr int kInterstitialType = 1, kVideoType = 2;
}  // namespace

bool AdEngine::internetReachable() const {
    return engine().device().internetReachability != engine::Reachability::NotReachable;
}

void AdEngine::fullAd() {
    step("fullAd", [this] {
        OnInterLoadingAd.raise();
        fullAd_Inter();
    });
}

// An empty list allows no walk; then an ad that network 1 already holds is shown directly. A
// fulladType other than 1 or 2 requests nothing.
void AdEngine::fullAd_Inter() {
    if (fulladType == kInterstitialType) {
        if (!fulladPriority.empty())
            showIntertetialAd();
        else if (net1InterstitialReady)
            showNet1Interstitial();
    } else if (fulladType == kVideoType) {
        if (!fulladPriority.empty()) {
            rewardedAd = false;
            intertetialvideoAd();
        } else if (net1RewardedReady) {
            showNet1Rewarded();
        }
    }
}

// Starts the walk at the head of the list, which must not be empty; fullAd_Inter checks that. With
// {3, 1, 5}, network 3 is asked first, a failure moves on to 1, and another to the host, which
// ends the walk.
void AdEngine::showIntertetialAd() {
    rewardedAd = false;
    fullAdId = fulladPriority.front();
    fullAdPriorityIndex = 0;
    CheckRequestFullad();
}

// Sends the request and returns. Network 1 answers through the handlers set in LoadInterstitial,
// which call showAfterResponse.
void AdEngine::CheckRequestFullad() {
    if (fullAdId == kNet1)
        requestNet1Interstitial();
    else if (fullAdId == kNet3 && AdsManager::instance)
        AdsManager::instance->LoadInterstitial();
    else if (fullAdId == kHost)
        showfullAds();  // the host at the head of the list: it has its own interstitial ready
}

void AdEngine::showAfterResponse(bool show) {
    step("showAfterResponse", [this, show] {
        if (show) {
            // Raised before the show, so that the loading prompt is gone when the ad comes up.
            OnInterAdLoaded.raise();
            if (fullAdId == kNet1)
                showNet1Interstitial();
            else if (fullAdId == kNet3 && AdsManager::instance)
                AdsManager::instance->ShowInterstitial();
            return;
        }
        // The size is made an int before 1 is taken off, so an empty list gives -1 and goes to the
        // else branch. With {1, 3}, a failure at index 0 moves to network 3; a failure at index 1
        // ends the walk and takes the prompt down.
        if (fullAdPriorityIndex < int(fulladPriority.size()) - 1) {
            fullAdId = fulladPriority[size_t(++fullAdPriorityIndex)];
            if (fullAdId == kHost) {
                showfullAds();
                return;
            }
            CheckRequestFullad();
        } else {
            OnInterAdLoaded.raise();
        }
    });
}

void AdEngine::showfullAds() {
    // The host reports nothing back, so its interstitial counts as shown now: the loading
    // prompt goes, instead of waiting out its own run time over the host's card.
    OnInterAdLoaded.raise();
    // The flag flips after each call: starting from false, the host gets false, then true, then
    // false again.
    engine::HostBridge(engine()).loadInterstital(is_alternate_ads);
    is_alternate_ads = !is_alternate_ads;
}

void AdEngine::intertetialvideoAd() {
    if (!internetReachable()) return;
    if (videoadPriority.size() >= 2) {
        // This video stands in for an interstitial, so it must not earn a reward:
        // rewardVideoCompleted ignores it while rewardedAd is false.
        rewardedAd = false;
        rewardAdId = videoadPriority.front();
        videoAdPriorityIndex = 0;
        OnLoadingAd.raise();
        CheckfulladRequestVideoad();
        return;
    }
    // Fewer than two entries start no walk. A rewarded video that network 1 already holds is
    // shown, and the interstitial requested here reports through its own handlers.
    requestNet1Interstitial();
    rewardedAd = false;
    if (net1RewardedReady) showNet1Rewarded();
}

void AdEngine::CheckfulladRequestVideoad() {
    CheckRequestVideoad();
}

void AdEngine::videoAd() {
    step("videoAd", [this] {
        if (!internetReachable()) {
            OnSorryPrompt.raise();
            return;
        }
        if (videoadPriority.empty()) {
            requestNet1Interstitial();
            // Set before the show, because rewardVideoCompleted counts a finished video only while
            // this is true.
            rewardedAd = true;
            if (net1RewardedReady) showNet1Rewarded();
            return;
        }
        rewardedAd = true;
        rewardAdId = videoadPriority.front();
        videoAdPriorityIndex = 0;
        OnLoadingAd.raise();
        CheckRequestVideoad();
    });
}

// The host has no branch here: initRewarded filters the list by RewardedsdkArray, which names just
// networks 3 and 1.
void AdEngine::CheckRequestVideoad() {
    if (rewardAdId == kNet1)
        requestNet1Rewarded();
    else if (rewardAdId == kNet3 && AdsManager::instance)
        AdsManager::instance->LoadRewarded();
}

void AdEngine::showVideoAfterResponse(bool show) {
    step("showVideoAfterResponse", [this, show] {
        if (show) {
            OnAdLoaded.raise();
            if (rewardAdId == kNet1)
                showNet1Rewarded();
            else if (rewardAdId == kNet3 && AdsManager::instance)
                AdsManager::instance->ShowRewarded();
            return;
        }
        const int count = int(videoadPriority.size());
        // With an empty list, index 0 meets count 0: there is no walk to move on, so a failure
        // report ends here and leaves the prompts alone.
        if (videoAdPriorityIndex >= count) return;
        // With {3, 1}, a failure at index 0 goes on to network 1. A failure at index 1 closes the
        // loading prompt first and then opens the sorry prompt.
        if (videoAdPriorityIndex < count - 1) {
            rewardAdId = videoadPriority[size_t(++videoAdPriorityIndex)];
            CheckRequestVideoad();
        } else {
            OnAdLoaded.raise();
            OnSorryPrompt.raise();
        }
    });
}

void AdEngine::rewardVideoCompleted() {
    if (!rewardedAd) return;
    // Cleared at once, so a second completion report for the same request earns nothing.
    rewardedAd = false;
    rewardEarned = true;
}

std::shared_ptr<engine::adsdk::Net1Ad> AdEngine::LoadInterstitial() {
    auto* net1 = engine::adsdk::Network1::of(engine());
    if (!net1) return nullptr;
    auto ad = net1->createInterstitial();
    ad->onLoaded = report([this] {
        net1InterstitialReady = true;
        // The ready flag is kept whatever network is in use, but a late report must not disturb a
        // walk that has moved on to another network.
        if (fullAdId == kNet1) showAfterResponse(true);
    });
    // The network passes an error text, while report returns a function without arguments; the
    // outer lambda bridges the two and drops the text.
    ad->onFailedToLoad = [loaded = report([this] {
                              if (fullAdId == kNet1) showAfterResponse(false);
                          })](const std::string&) { loaded(); };
    return ad;
}

std::shared_ptr<engine::adsdk::Net1Ad> AdEngine::LoadRewarded() {
    auto* net1 = engine::adsdk::Network1::of(engine());
    if (!net1) return nullptr;
    auto ad = net1->createRewarded();
    ad->onLoaded = report([this] {
        net1RewardedReady = true;
        showVideoAfterResponse(true);
    });
    ad->onFailedToLoad = [failed = report([this] { showVideoAfterResponse(false); })](
                             const std::string&) { failed(); };
    ad->onVideoCompleted = report([this] { rewardVideoCompleted(); });
    return ad;
}

void AdEngine::requestNet1Interstitial() {
    // The ad is stored, with its handlers set, before load is called: onLoaded can lead straight
    // to showNet1Interstitial, which shows the ad held in this member.
    net1Interstitial = LoadInterstitial();
    if (net1Interstitial) net1Interstitial->load();
}

void AdEngine::requestNet1Rewarded() {
    net1Rewarded = LoadRewarded();
    if (net1Rewarded) net1Rewarded->load();
}

void AdEngine::showNet1Interstitial() {
    if (net1Interstitial) net1Interstitial->show();
    net1InterstitialReady = false;
}

void AdEngine::showNet1Rewarded() {
    if (net1Rewarded) net1Rewarded->show();
    // The flag falls with the show, so a video already used is not taken for a ready one; the next
    // onLoaded raises it again.
    net1RewardedReady = false;
}

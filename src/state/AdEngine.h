#pragma once
// The requests every game folder makes of the single ad engine. The engine lives in ads/ and
// connects itself here when it registers; each request returns at once and never reports
// failure, and before the engine is connected (or created) it does nothing, as the game's
// callers skip a missing AdEngine._instance.

#include <functional>

namespace state {

struct AdEngine {
    struct Calls {
        std::function<void()> fullAd, videoAd, HideAds, UnHideAds;
    };
    static void connect(Calls calls);

    static void fullAd();   // an interstitial
    static void videoAd();  // a rewarded video
    static void HideAds();  // the banner
    static void UnHideAds();
};

}  // namespace state

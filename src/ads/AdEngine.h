#pragma once
// The game's single ad engine, reached through AdEngine._instance. Callers ask for an ad and go
// on: the calls return at once and never report failure. Until the engine is created (in the
// boot scene) _instance is null and callers skip their requests.

#include "platform/core/component.h"

class AdEngine : public engine::Behaviour {
  public:
    static AdEngine* _instance;
    static bool rewardEarned;  // a rewarded video was watched to the end

    void fullAd();   // an interstitial
    void videoAd();  // a rewarded video
    void HideAds();  // the banner
    void UnHideAds();
};

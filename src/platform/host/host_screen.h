#pragma once
// Everything of the host activity that the front end draws, as one plain value.

#include <string>

namespace engine {

struct HostScreen {
    bool splashVisible = true;  // the native splash view, until hideSplashView
    std::string notice;         // empty when no notice is up
    double noticeSecondsLeft = 0;
    bool bannerShown = false;
    bool bannerTop = false;  // else bottom
    bool interstitialShown = false;
    bool interstitialAlternate = false;  // the second card design
};

}  // namespace engine

#pragma once
// Everything of the host activity that the front end draws, as one plain value.

#include <string>
#include <vector>

namespace engine {

struct LeaderboardEntry {
    std::string board;
    std::string player;
    int score = 0;
};

struct HostScreen {
    bool splashVisible = true;  // the native splash view, until hideSplashView
    std::string notice;         // empty when no notice is up
    double noticeSecondsLeft = 0;
    bool bannerShown = false;
    bool bannerTop = false;  // else bottom
    bool interstitialShown = false;
    bool interstitialAlternate = false;  // the second card design
    bool leaderboardShown = false;
    std::vector<LeaderboardEntry> leaderboard;  // filled while the overlay is shown
};

}  // namespace engine

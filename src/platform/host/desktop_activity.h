#pragma once
// The host activity on the desktop. Each operation the game calls does the desktop's own
// thing: the splash view and the host's banner and interstitial are flags the front end draws,
// sharing copies the text to the clipboard with a notice, exit quits the engine, and a local
// game service stands in for sign-in (with a notice naming the player). The platform's
// leaderboard is the game's own leaderboard screen.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/clipboard.h"
#include "platform/host/host_screen.h"
#include "platform/host/host_world.h"
#include "platform/host/local_game_service.h"

namespace engine {

class Engine;

class DesktopActivity : public HostObject {
  public:
    static constexpr double kNoticeSeconds = 3.0;  // long enough to read a share link
    static constexpr const char* kGameServiceFile = "game_service.json";
    static constexpr const char* kLeaderboardScene = "LeaderBoard";

    // The profile and best scores are kept in dataDir.
    DesktopActivity(Engine& engine, const std::filesystem::path& dataDir);

    // --- The operations the game calls ----------------------------------------------------
    void setBuildForGplay(std::string build) { build_ = std::move(build); }
    void set_AppId(std::string appId) { appId_ = std::move(appId); }
    bool isLogin() const { return games_.signedIn(); }
    void onSignInButtonClicked();
    void onShowLeaderboardsRequested();
    void submitScoreOnGBoard(int score, const std::string& board);
    std::string ShareOption(const std::string& text);
    void hideSplashView() { splash_ = false; }
    void exit_Activity();
    void IntializeIntertital() { interstitialReady_ = true; }
    void loadInterstital(bool alternate);
    void hideAds(bool hide) { bannerShown_ = !hide; }
    void setAdLayout(int position, int second);

    // --- The player's side ----------------------------------------------------------------
    void closeInterstitial() { interstitialShown_ = false; }

    // --- Read by the front end and tests --------------------------------------------------
    HostScreen screen() const;
    const std::string& buildForGplay() const { return build_; }
    const std::string& appId() const { return appId_; }
    LocalGameService& gameService() { return games_; }
    Clipboard& clipboard() { return *clipboard_; }
    // The front end puts the system clipboard here; until then the text stays in memory.
    void setClipboard(std::shared_ptr<Clipboard> clipboard);
    // A line the host shows over the game for a few seconds (the desktop's own messages too).
    void showNotice(std::string text);

  private:
    double noticeLeft() const;

    Engine& engine_;
    LocalGameService games_;
    std::shared_ptr<Clipboard> clipboard_ = std::make_shared<MemoryClipboard>();
    std::string build_;
    std::string appId_;
    bool splash_ = true;
    std::string notice_;
    double noticeUntil_ = 0;  // in the engine's unscaled time, so it advances with frames
    bool bannerShown_ = false;
    bool bannerTop_ = false;
    bool interstitialReady_ = false;
    bool interstitialShown_ = false;
    bool interstitialAlternate_ = false;
};

// Defines the activity class in the host world with its methods and "ctx" set to activity.
void defineActivityClass(HostWorld& world, std::shared_ptr<DesktopActivity> activity);

}  // namespace engine

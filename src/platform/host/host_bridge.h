#pragma once
// The game's calls into the host activity. Each call finds the activity class, reads its
// static "ctx" (the running activity), calls the method of the same name with boxed arguments
// and releases both handles. A call that cannot be made throws HostCallError and nothing here
// catches it: the calling step ends there. Every call, also a failing one, is recorded in
// Diagnostics under "host".

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/boxed.h"

namespace engine {

class Engine;

inline constexpr std::string_view kActivityClass = "com.games.apps.main.MainPanelActivity";
inline constexpr std::string_view kContextField = "ctx";

class HostBridge {
  public:
    explicit HostBridge(Engine& engine) : engine_(engine) {}

    void setBuildForGplay(std::string build);
    void set_AppId(std::string appId);
    bool isLogin();
    void onSignInButtonClicked();
    void onShowLeaderboardsRequested();
    void submitScoreOnGBoard(int score, std::string board);
    std::string ShareOption(std::string text);
    void hideSplashView();
    void exit_Activity();
    void IntializeIntertital();
    void loadInterstital(bool alternate);
    void hideAds(bool hide);
    void setAdLayout(int position, int second);

  private:
    std::optional<Boxed> call(std::string_view method, std::span<const Boxed> args,
                              std::optional<BoxKind> result);
    Engine& engine_;
};

}  // namespace engine

#pragma once
// The real game, headless, with its own data folder, opened at the leaderboard screen against
// a server of the test's choosing, on a device and at a moment the test fixes. Helpers make
// records and answers in the server's grammar.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../settings/temp_dir.h"
#include "app/game.h"
#include "leaderboard/ScoreUI.h"
#include "platform/core/datetime.h"
#include "platform/core/engine.h"
#include "support/http_server.h"

namespace boardtest {

inline constexpr const char* kUid = "my-device-4711";
// Wednesday 4 March 2026, 15:00.
inline const engine::DateTime kNow = engine::DateTime::fromFields(2026, 3, 4, 15, 0, 0);

// One record in the answer's grammar, submitted the given hours before kNow.
std::string record(int score, const std::string& name, const std::string& uid, double hoursAgo = 1,
                   int stars = 5, int icon = 1);
// Records of today, ranked by score, the player's own at index own (-1 for none).
std::string answerOfToday(int count, int own = -1);
std::string joinRecords(const std::vector<std::string>& records);

// The maker's server as the screen meets it: POST /getscore.aspx answered with a chosen status
// and text. Held, it keeps the answer back until release(), as a slow server does.
struct BoardServer : support::HttpServer {
    explicit BoardServer(std::string answer, int status = 200, bool held = false);
    // The bodies of the board's requests (the ad engine asks the same server for other things).
    std::vector<std::string> bodies() const;
};

class BoardGame : public ::testing::Test {
  public:
    BoardGame();
    ~BoardGame() override;

    // The board's server, kept until the game is gone: one that stops while the game still
    // holds a connection to it waits for the connection to time out.
    BoardServer& serve(std::string answer, int status = 200, bool held = false);
    // Makes the game against base (statics back at their process-start values).
    app::Game& game(const std::string& base);
    // Starts the scene (default the leaderboard) and runs its first frame.
    void open(const std::string& base, const std::string& scene = "LeaderBoard");
    void restart();

    engine::Engine& e() { return game_->engine(); }
    ScoreUI& board();
    engine::GameObject& obj(const std::string& nameOrPath);
    void frames(int n);
    // Frames, in real time too, until pred holds; false after seconds.
    bool runUntil(const std::function<bool()>& pred, double seconds = 10);
    // Frames until the screen has its records or has given up.
    bool loaded() {
        return runUntil([&] { return board().AllClickEvent || board().ResponseFail; });
    }
    // A click as the player's controls make it, without a frame.
    void press(const std::string& button);
    // A virtual button pressed and let go, and the frame that reads it.
    void key(const std::string& button);
    void backKey();

    bool showing(const std::string& name) { return obj(name).activeInHierarchy(); }
    std::string text(const std::string& name);
    std::string sprite(const std::string& name);

  private:
    // The game goes before its data folder.
    std::unique_ptr<settings_test::TempDir> data_ = std::make_unique<settings_test::TempDir>();
    std::unique_ptr<BoardServer> server_;
    std::unique_ptr<app::Game> game_;
};

}  // namespace boardtest

#pragma once
// The real game, headless, on the shipped base world "1stScene" (level 12 unless a test says
// otherwise), with its own data folder so that stored progress starts empty. Statics and stored
// keys that a test sets before launch() are what the scene starts with.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game.h"
#include "frontend/StoreScript.h"
#include "leaderboard/SubmitScoreUI.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "worlds/moveCharacter.h"

namespace shoptest {

class ShopTest : public ::testing::Test {
  protected:
    ShopTest();
    ~ShopTest() override;

    // Makes the game (statics back at their process-start values); tests may then set statics,
    // stored keys and the device before launch().
    app::Game& game(const std::string& server = "");
    // Drops the game and its stored progress, for the next case of a table.
    void restart();
    // Starts the scene at the level and runs the first frame, in which every component starts.
    void launch(int level = 12, const std::string& server = "");

    engine::Engine& e() { return game_->engine(); }
    engine::Settings& prefs() { return e().require<engine::Settings>(); }
    engine::GameObject& obj(const std::string& nameOrPath);
    StoreScript& shop();
    SubmitScoreUI& panel();
    moveCharacter& runner();

    void frames(int n);
    // Runs frames, in real time too, until pred holds; false after seconds.
    bool runUntil(const std::function<bool()>& pred, double seconds = 10);
    // One command of the headless driver ("press PlusButton_0"); fails the test when it fails.
    void drive(const std::string& line);
    void press(const std::string& button) { drive("press \"" + button + "\""); }
    // Gives the name box the keyboard as a tap does (one frame), then types.
    void typeName(const std::string& text);

    bool showing(const std::string& name) { return obj(name).activeSelf(); }
    std::string text(const std::string& name);
    std::string sprite(const std::string& name);
    int storedInt(const std::string& key) { return prefs().getInt(key, -1); }
    std::string storedText(const std::string& key) { return prefs().getString(key, "<missing>"); }

  private:
    std::filesystem::path data_;
    std::unique_ptr<app::Game> game_;
};

}  // namespace shoptest

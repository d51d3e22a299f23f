#pragma once
// The real game headless on the real data, in a fresh data folder per test. launch() starts a
// process-like run at the boot scene; a second launch() in the same test is the next launch on
// the same device (same saved progress, same host profile).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"

namespace menutest {

class MenuGame : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new run at the boot scene; the previous one ends first. Nothing has run a frame yet.
    app::Game& launch(std::vector<std::string> sets = {});
    // A launch after the consent was given, run until the main menu has started.
    app::Game& launchToMenu(std::vector<std::string> sets = {});

    engine::Engine& eng() { return game->engine(); }
    engine::Settings& prefs() { return eng().require<engine::Settings>(); }
    void frames(int n);
    void seconds(double s);
    // A click on a button by unique name or full path; it must be active.
    void press(const std::string& ref);
    void back();  // the Back key, and the frame that reads it
    engine::GameObject& object(const std::string& ref);
    bool shown(const std::string& ref) { return object(ref).activeInHierarchy(); }
    std::string spriteOf(const std::string& ref);
    // Host calls (or calls to another "to") of an operation, in order.
    std::vector<nlohmann::json> calls(const std::string& op, const std::string& to = "host");
    std::vector<std::string> hostOps();

    std::filesystem::path dir;
    std::unique_ptr<app::Game> game;
};

}  // namespace menutest

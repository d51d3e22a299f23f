#pragma once
// The real game headless on the real data, in a fresh data folder per test, with the desktop ad
// networks waiting for the script's answers and the maker's server out of reach (so only what
// the test says comes in). Lines of a script run through the real driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/script.h"
#include "platform/core/engine.h"

class AdEngine;

namespace adstest {

class AdsGame : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A run of the game on this test's data folder, started at scene (its objects left by the
    // boot scene made first) and one frame on. server: the maker's server, else a port where
    // nothing listens.
    app::Game& launch(const std::string& scene = "HomeScreen", std::vector<std::string> sets = {},
                      const std::string& server = "");
    // Script lines, one a line ('#' comments and blank lines skipped); the first that fails
    // fails the test with its text and message, and the rest are not run.
    void run(const std::string& lines);

    engine::Engine& eng() { return game->engine(); }
    AdEngine& adEngine();
    // The calls to `to` ("host", "net3", ...) of an operation, in order: their args.
    std::vector<nlohmann::json> calls(const std::string& to, const std::string& op);
    nlohmann::json ads();  // the dump's "ads" part

    std::filesystem::path dir;
    std::unique_ptr<app::Game> game;
    std::unique_ptr<app::ScriptDriver> driver;
};

}  // namespace adstest

/*
 * Gives each ad test its own data folder and a headless game with a script driver on top. A test
 * calls launch() first, since the driver, the engine and the ad state exist only from then on.
 * After that it feeds script lines through run() and reads back the recorded calls or the ad
 * state.
 */
#include "ads_fixture.h"

#include <unistd.h>

#include <sstream>

#include "ads/AdEngine.h"
#include "ads/ads.h"
#include "app/script_command.h"
#include "support/http_server.h"

namespace adstest {

void AdsGame::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have '/' in their suite and test names, which would split the folder
    // name into nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps test processes running side by side out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("plimbo-ads-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
}

void AdsGame::TearDown() {
    // The driver was built on a reference to the game, so it goes first; the folder is removed
    // once the game is gone.
    driver.reset();
    game.reset();
    std::filesystem::remove_all(dir);
}

app::Game& AdsGame::launch(const std::string& scene, std::vector<std::string> sets,
                           const std::string& server) {
    // A test may launch again: the old pair is dropped before the new game is made, and the data
    // folder is kept, so the second run finds what the first one saved.
    driver.reset();
    game.reset();
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.sets = std::move(sets);
    o.server = server.empty() ? support::closedBase() : server;
    game = std::make_unique<app::Game>(o);
    driver = std::make_unique<app::ScriptDriver>(*game);
    // Must come before start(), so that the ad source is already the script when the scene's
    // objects begin to run. With a server given, the source is left alone.
    if (server.empty()) run("ads source script");
    game->start(scene);
    game->frame();  // the scene's starts, as the driver's scene command runs them
    return *game;
}

void AdsGame::run(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            driver->execute(line.substr(first), out);
        } catch (const std::exception& e) {
            // FAIL() returns from run() only; the calling test goes on with its next statement.
            FAIL() << "at \"" << line.substr(first) << "\": " << e.what();
        }
    }
}

AdEngine& AdsGame::adEngine() {
    if (!AdEngine::_instance) throw std::runtime_error("no ad engine");
    return *AdEngine::_instance;
}

std::vector<nlohmann::json> AdsGame::calls(const std::string& to, const std::string& op) {
    std::vector<nlohmann::json> out;
    // Both the receiver and the operation must match; the order of the call list is kept.
    for (auto& c : eng().diagnostics().callList())
        if (c.to == to && c.op == op) out.push_back(engine::Diagnostics::toJson(c)["args"]);
    return out;
}

nlohmann::json AdsGame::ads() {
    return ads::state(eng());
}

}  // namespace adstest

/*
 * Runs the real game without a window for one test at a time and drives it through engine calls.
 * SetUp() chooses and empties the data folder, launch() or launchToMenu() then creates the game in
 * it, and the other helpers reach the engine through that game, so a launch must come first. A ref
 * that can't be resolved or pressed throws, which ends the test with the reason.
 */
#include "menu_fixture.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace menutest {

void MenuGame::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests running in parallel processes out of
    // each other's folder.
    dir = std::filesystem::temp_directory_path() /
          ("plimbo-menu-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
}

void MenuGame::TearDown() {
    game.reset();
    std::filesystem::remove_all(dir);
}

app::Game& MenuGame::launch(std::vector<std::string> sets) {
    // Ends the old run first. Assignment alone would build the new game while the old one still
    // had the same folder open.
    game.reset();
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.sets = std::move(sets);
    game = std::make_unique<app::Game>(o);
    game->start("Boot");
    return *game;
}

app::Game& MenuGame::launchToMenu(std::vector<std::string> sets) {
    launch(std::move(sets));
    // Stored before the first frame runs, so the boot scene's first update already finds it.
    prefs().setInt("PolicyAccepted", 1);
    frames(2);
    EXPECT_EQ(eng().activeScene(), "HomeScreen");
    return *game;
}

void MenuGame::frames(int n) {
    for (int i = 0; i < n; ++i)
        game->frame();
}

void MenuGame::seconds(double s) {
    // Rounds up to whole frames at 60 a second: 0.51 s is 30.6, so 31 frames. The tiny subtraction
    // stops floating-point noise just above a whole number from adding one.
    frames(int(std::ceil(s * 60 - 1e-9)));
}

engine::GameObject& MenuGame::object(const std::string& ref) {
    std::string why;
    engine::GameObject* o = eng().resolve(ref, &why);
    if (!o) throw std::runtime_error(why);
    return *o;
}

void MenuGame::press(const std::string& ref) {
    auto& o = object(ref);
    auto* b = o.get<engine::Button>();
    if (!b) throw std::runtime_error(ref + " is not a button");
    if (!b->clickable()) throw std::runtime_error(ref + " is not clickable");
    b->click();
}

void MenuGame::back() {
    eng().input().queueBackKey();
    frames(1);
}

std::string MenuGame::spriteOf(const std::string& ref) {
    auto* s = object(ref).get<engine::UISprite>();
    return s ? s->spriteName : "(no sprite)";
}

std::vector<nlohmann::json> MenuGame::calls(const std::string& op, const std::string& to) {
    std::vector<nlohmann::json> out;
    for (auto& c : eng().diagnostics().callList())
        if (c.to == to && c.op == op) out.push_back(engine::Diagnostics::toJson(c));
    return out;
}

std::vector<std::string> MenuGame::hostOps() {
    std::vector<std::string> out;
    for (auto& c : eng().diagnostics().callList())
        if (c.to == "host") out.push_back(c.op);
    return out;
}

}  // namespace menutest

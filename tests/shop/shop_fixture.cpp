/*
 * Runs the game headless in a throwaway data folder and lets tests press, wait and read the screen
 * by object name. The game is made on first use and launch() starts the scene in it; the lookups
 * and frame helpers need that game to exist. Presses go through the driver's command lines, while
 * typed text goes straight to the focused field.
 */
#include "shop_fixture.h"

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "app/script.h"
#include "platform/core/statics.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace shoptest {
namespace fs = std::filesystem;

ShopTest::ShopTest() {
    data_ = fs::temp_directory_path() /
            ("plimbo-shop-" + std::to_string(std::random_device{}()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(data_);
}

ShopTest::~ShopTest() {
    // The game is destroyed before the data folder it was given is removed.
    game_.reset();
    std::error_code ec;
    fs::remove_all(data_, ec);
}

void ShopTest::restart() {
    game_.reset();
    std::error_code ec;
    fs::remove_all(data_, ec);
    fs::create_directories(data_);
}

app::Game& ShopTest::game(const std::string& server) {
    // The server counts only when the game is made: after an earlier game(), launch() gets that
    // same game and its server argument has no effect.
    if (!game_) {
        app::Options o;
        o.headless = true;
        o.dataDir = data_;
        o.server = server;
        o.seed = 7;
        game_ = std::make_unique<app::Game>(o);
    }
    return *game_;
}

void ShopTest::launch(int level, const std::string& server) {
    // Making the game resets the statics, so the level is set after this call and before the scene
    // starts.
    game(server);
    engine::Statics::instance().set("Main.gameLevel", level);
    game_->start("1stScene");
    game_->frame();
}

engine::GameObject& ShopTest::obj(const std::string& ref) {
    std::string why;
    engine::GameObject* o = e().resolve(ref, &why);
    if (!o) throw std::runtime_error(ref + ": " + why);
    return *o;
}

StoreScript& ShopTest::shop() {
    return *obj("UI Root").get<StoreScript>();
}
SubmitScoreUI& ShopTest::panel() {
    return *obj("UI Root").get<SubmitScoreUI>();
}
moveCharacter& ShopTest::runner() {
    return *obj("character").get<moveCharacter>();
}

void ShopTest::frames(int n) {
    for (int i = 0; i < n; ++i)
        game_->frame();
}

bool ShopTest::runUntil(const std::function<bool()>& pred, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds returns true without
    // running a frame.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        game_->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ShopTest::drive(const std::string& line) {
    app::ScriptDriver driver(*game_);
    std::ostringstream out;
    try {
        driver.execute(line, out);
    } catch (const std::exception& ex) {
        // This failure does not stop the test, so the checks after a failed command still run.
        ADD_FAILURE() << line << ": " << ex.what();
    }
}

void ShopTest::typeName(const std::string& text) {
    auto* field = obj("NameText").get<engine::TextField>();
    ASSERT_NE(field, nullptr);
    e().require<engine::UiSystem>().focus(field);
    frames(1);
    field->type(text);
}

std::string ShopTest::text(const std::string& name) {
    // An object without a label gives a marker text that fails the comparison; an object that is
    // not found throws in obj().
    auto* l = obj(name).get<engine::Label>();
    return l ? l->text : "<no label>";
}

std::string ShopTest::sprite(const std::string& name) {
    auto* s = obj(name).get<engine::UISprite>();
    return s ? s->spriteName : "<no sprite>";
}

}  // namespace shoptest

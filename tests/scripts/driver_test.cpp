// The driver's commands against a game on the small scene set of tests/scripts/assets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/game.h"
#include "app/script.h"
#include "app/state.h"
#include "platform/core/config.h"
#include "platform/core/statics.h"
#include "platform/net/http_client.h"
#include "support/http_server.h"

namespace {
namespace fs = std::filesystem;

// Runs single script commands against a headless game and checks the failure text or the value
// each leaves behind. SetUp gives every test its own directory and a started game. The tests then
// send lines through run, which turns a ScriptFailure into its message, and read results back
// through value. The driver is built on a reference to the game, so wherever both are replaced or
// dropped, the driver goes first.
class DriverTest : public testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's data. Ids are reused, so remains under the same name are removed before the
        // directory is made.
        dir_ = fs::temp_directory_path() /
               ("plimbo-driver-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        launch(PLIMBO_SCRIPT_ASSETS);
    }
    void TearDown() override {
        driver_.reset();
        game_.reset();
        unsetenv("PLIMBO_ASSETS");
        fs::remove_all(dir_);
    }
    // Can be called again within a test to start over with other assets. The variable is set
    // before the game is built. If start throws, game_ holds the new game and driver_ is empty,
    // which TearDown copes with.
    void launch(const fs::path& assets) {
        setenv("PLIMBO_ASSETS", assets.c_str(), 1);
        app::Options o;
        o.headless = true;
        o.dataDir = dir_ / "data";
        driver_.reset();
        game_ = std::make_unique<app::Game>(o);
        game_->start(game_->startScene());
        driver_ = std::make_unique<app::ScriptDriver>(*game_);
    }
    // The failure message of one command, "" when it was carried out.
    std::string run(const std::string& line) {
        std::ostringstream out;
        try {
            driver_->execute(line, out);
        } catch (const app::ScriptFailure& e) {
            return e.what();
        }
        return "";
    }
    // A path that can't be read gives the reason in angle brackets as a string, so a comparison
    // with the expected value fails and shows why. Tests can also expect that text, as the
    // settings test does for "F".
    nlohmann::json value(const std::string& path) {
        std::string why;
        auto v = app::valueAt(game_->engine(), path, why);
        return v ? *v : nlohmann::json("<" + why + ">");
    }

    fs::path dir_;
    // Declared before driver_, so that the driver is also destroyed first when the members go in
    // reverse order.
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::ScriptDriver> driver_;
};

struct Expectation {
    const char* line;
    const char* failure;  // a part of the message; "" when it holds
};

TEST_F(DriverTest, ExpectComparesAsAsked) {
    // Thirty frames make half a second, the base for the ~= cases: 0.5009 is 0.0009 away and
    // holds, 0.5011 is 0.0011 away and fails.
    ASSERT_EQ(run("frames 30"), "");
    ASSERT_EQ(run("static store.coin 120"), "");
    ASSERT_NEAR(value("time").get<double>(), 0.5, 1e-6);
    const Expectation cases[] = {
        // ~= is within 0.001 and no more.
        {"expect time ~= 0.5009", ""},
        {"expect time ~= 0.4991", ""},
        {"expect time ~= 0.5011", "expected time ~= 0.5011, got "},
        {"expect time ~= 0.4989", "expected time ~= 0.4989"},
        {R"(expect statics["store.coin"] ~= 120.0009)", ""},
        {R"(expect statics["store.coin"] ~= 119.998)", "expected statics[\"store.coin\"] ~="},
        {"expect scene ~= 1", "~= compares numbers"},
        // Order compares two numbers or two texts.
        {R"(expect statics["store.coin"] == 120.0)", ""},
        {R"(expect statics["store.coin"] != 120)", "expected statics[\"store.coin\"] != 120"},
        {R"(expect statics["store.coin"] < 120)", "got 120"},
        {R"(expect statics["store.coin"] <= 120)", ""},
        {R"(expect statics["store.coin"] > 119)", ""},
        {R"(expect statics["store.coin"] >= 121)", "got 120"},
        {R"(expect scene < "T")", ""},
        {"expect scene < 1", "compares two numbers or two texts"},
        // Only null may stand for what is not there.
        {"expect settings.Nope == null", ""},
        {"expect settings.Nope != null", "expected settings.Nope != null"},
        {"expect settings.Nope == 0", "settings has no \"Nope\""},
        {R"(expect objects["twin"].active == true)", "is not unique"},
    };
    for (const Expectation& c : cases) {
        std::string message = run(c.line);
        if (*c.failure == 0)
            EXPECT_EQ(message, "") << c.line;
        else
            EXPECT_NE(message.find(c.failure), std::string::npos)
                << c.line << "\ngave: " << message;
    }
}

TEST_F(DriverTest, AStaticTakesOnlyAValueItCanHoldAndKeepsItsOldOneOtherwise) {
    // Known values to fall back on: after each refused command below, both statics must still hold
    // exactly these.
    ASSERT_EQ(run("static Main.gameLevel 12"), "");
    ASSERT_EQ(run("static Main.LevelArray [1, 1, 0]"), "");
    const Expectation cases[] = {
        {"static Main.gameLevel 4294967307", "cannot hold 4294967307"},
        {"static Main.gameLevel 2.5", "cannot hold 2.5"},
        {"static Main.gameLevel -4294967297", "cannot hold -4294967297"},
        {"static Main.gameLevel \"12\"",
         "static Main.gameLevel holds a whole number; it cannot hold \"12\""},
        {"static Main.LevelArray [1, 4294967307]", "cannot hold [1,4294967307]"},
        {"static AdEngine._instance true", "static AdEngine._instance cannot be set"},
        {"static Main.nothing 1", "no static \"Main.nothing\""},
    };
    // The large numbers would fit if cut to 32 bits: 4294967307 would become 11 and -4294967297
    // would become -1. Comparing with 12 after every line catches that, and the array check
    // catches a list stored in part.
    for (const Expectation& c : cases) {
        std::string message = run(c.line);
        EXPECT_NE(message.find(c.failure), std::string::npos) << c.line << "\ngave: " << message;
        EXPECT_EQ(value(R"(statics["Main.gameLevel"])"), 12) << c.line;
        EXPECT_EQ(value(R"(statics["Main.LevelArray"])"), nlohmann::json::array({1, 1, 0}))
            << c.line;
    }
    // A number written with a decimal point is accepted when its value is whole, unlike 2.5 above.
    EXPECT_EQ(run("static Main.gameLevel 13.0"), "");
    EXPECT_EQ(value(R"(statics["Main.gameLevel"])"), 13);
}

TEST_F(DriverTest, ASettingIsAnIntOnlyWhenItIsAnUnquotedWholeNumberThatFits) {
    struct Case {
        const char* key;
        const char* value;
        nlohmann::json stored;  // "<why>" when nothing is stored
    };
    const Case cases[] = {
        {"A", "12", 12},       {"B", "-7", -7},
        {"C", "\"12\"", "12"}, {"D", "Zoe Q", "Zoe Q"},
        {"E", "1.5", "1.5"},   {"F", "99999999999", "<settings has no \"F\">"},
    };
    // Results are ignored here because the line for "F" is meant to fail; its message is checked
    // at the end. All settings are written before any is read, so one that disturbed another would
    // show.
    for (const Case& c : cases)
        run(std::string("setting ") + c.key + " " + c.value);
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string("settings.") + c.key), c.stored) << c.key << " " << c.value;
    EXPECT_NE(run("setting F 99999999999").find("a stored int is from -2147483648 to 2147483647"),
              std::string::npos);
}

TEST_F(DriverTest, AProjectWhoseFirstSceneIsNoNameIsAClearError) {
    fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "scenes");
    fs::copy(fs::path(PLIMBO_SCRIPT_ASSETS) / "scenes" / "Sandbox.json", assets / "scenes");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before launch reads it.
    std::ofstream(assets / "project.json") << R"({"firstScene": 5})";
    try {
        launch(assets);
        ADD_FAILURE() << "started at " << game_->engine().activeScene();
    } catch (const engine::SceneError& e) {
        // The message has to name both the full path of the file and the value found, so that a
        // user can tell what to correct.
        std::string m = e.what();
        EXPECT_NE(m.find((assets / "project.json").string()), std::string::npos) << m;
        EXPECT_NE(m.find("firstScene must be the name of a scene, not 5"), std::string::npos) << m;
    }
}

// Headless frames outrun the wall clock; an answer the server takes a while over must still
// arrive within the game seconds an until allows it, as it would in a window.
TEST_F(DriverTest, UntilGivesAServerItsWaitInRealTime) {
    // A local of the test, so it is destroyed before TearDown runs. That is why the game is
    // released by hand at the end.
    support::HttpServer server;
    server.route("GET", "/slow", [](const support::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return support::Reply{200, "late"};
    });
    auto& e = game_->engine();
    auto request = e.require<engine::HttpClient>().get(server.url("/slow"));
    // Makes the answer visible to the script: `until` can watch a static, and the coin turns 1 in
    // the first frame that finds the request done. The request is captured by copy, so the hook
    // keeps its own handle.
    e.addHook(engine::Phase::AfterUpdate, [request] {
        if (request->done()) engine::Statics::instance().set("store.coin", 1);
    });
    // Two game seconds are 120 frames, which could pass headless in less than the server's 300 ms
    // if nothing held them back.
    ASSERT_EQ(run(R"(until 2 statics["store.coin"] == 1)"), "");
    EXPECT_TRUE(request->ok()) << request->error();
    // The game's kept-alive connection goes before the server, which would wait for it.
    driver_.reset();
    // TearDown resets both pointers again, which does nothing once they are empty.
    game_.reset();
}

}  // namespace

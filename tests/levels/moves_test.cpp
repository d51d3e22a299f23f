// The look-ahead's forecast of an animated obstacle against the real game: the snow world's ice
// ball, forecast before the yeti's animation window opens and while the ball rolls, is where the
// forecast said in each of the frames that follow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/autoplay.h"
#include "app/game.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "runner/RunnerCore.h"

namespace {
namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("plimbo-moves-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

struct Case {
    const char* name;
    int framesIn;  // after the tap; in level 5 the yeti's window opens about 415 frames in
    bool playing;  // the ball's clip plays when the forecast is made
};

class IceBall : public ::testing::TestWithParam<Case> {};

TEST_P(IceBall, IsWhereTheForecastSaid) {
    const Case& c = GetParam();
    TempDir dir;
    app::Options o;
    o.headless = true;
    o.scene = "3rdScene";
    o.level = 5;
    o.dataDir = dir.path;
    app::Game game(o);
    game.start("3rdScene");
    game.frame();
    auto& e = game.engine();
    e.findPath("UI Root/tapToRunPage/tapArea")->get<engine::Button>()->click();
    for (int i = 0; i < c.framesIn; ++i)
        game.frame();

    auto* r = e.find("character")->get<runner::RunnerCore>();
    ASSERT_EQ(r->gamestate, runner::RunnerCore::PLAY) << "the runner met something on the way";
    engine::GameObject& ball = *e.find("iceball");
    ASSERT_EQ(ball.get<engine::Animation>()->isPlaying("Anim_YatiIceBall"), c.playing);
    const float camera = e.find("Main Camera")->transform().position().x;
    constexpr int kSteps = 60;
    const auto moves =
        app::movesOf(e, ball, *r, camera, kSteps, float(engine::Time::kHeadlessFrame));
    ASSERT_EQ(moves.size(), size_t(kSteps));
    const float x0 = ball.get<engine::BoxCollider>()->bounds().min.x;
    EXPECT_FLOAT_EQ(moves[0].x, 0);  // the coming frame's move meets it where it is
    for (int k = 1; k < kSteps; ++k) {
        game.frame();
        ASSERT_EQ(r->gamestate, runner::RunnerCore::PLAY) << "the ball reached the runner at " << k;
        EXPECT_NEAR(ball.get<engine::BoxCollider>()->bounds().min.x, x0 + moves[size_t(k)].x, 0.02f)
            << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(SnowWorld, IceBall,
                         ::testing::Values(Case{"before_its_window_opens", 380, false},
                                           Case{"while_it_rolls", 425, true}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace

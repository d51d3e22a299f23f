// Scene start of each world: the run state, the pages, the world's own statics, and the layout
// of every level.

#include <optional>

#include "platform/core/statics.h"
#include "state/calls.h"
#include "state/worlds.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using RC = runner::RunnerCore;

class StartUp : public WorldTest, public ::testing::WithParamInterface<WorldId> {};

TEST_P(StartUp, PausesWithOnlyTheTapToRunPageShowing) {
    launchWorld(GetParam());
    EXPECT_EQ(rc().gamestate, RC::PAUSE);
    EXPECT_TRUE(showing("tapToRunPage"));
    for (const char* hidden : {"btn_Pause", "btn_fire", "replayPage", "nextLevelPage",
                               "Panel - SubmitBoard", "BuyHeartPrompt", "exitPage"})
        EXPECT_FALSE(showing(hidden)) << hidden << " must be hidden at scene start";
    EXPECT_EQ(e().timeScale(), 1);
}

TEST_P(StartUp, RunStateMotionStateAndSwipeAreTheWorldsOwnStatics) {
    const std::string me = worldInfo(GetParam()).runner;
    launchWorld(GetParam());
    auto& statics = engine::Statics::instance();
    EXPECT_EQ(statics.get(me + ".gamestate"), RC::PAUSE);
    // Every other runner's state is untouched by this scene's start.
    for (auto& s : state::worlds())
        EXPECT_TRUE(s.runner == me || s.run->gamestate == 0) << s.runner << ".gamestate";

    statics.set(me + ".playerState", RC::HIGHER_JUMP);
    EXPECT_EQ(rc().playerState, RC::HIGHER_JUMP);
    for (auto& s : state::worlds())
        EXPECT_TRUE(s.runner == me || s.run->playerState == 0) << s.runner << ".playerState";

    play();
    drive("swipe 3 40");
    EXPECT_EQ(statics.get(me + ".DifferencePosition"), json({3.0, 40.0}));
    for (auto& s : state::worlds())
        EXPECT_TRUE(s.runner == me || s.run->DifferencePosition.y == 0)
            << s.runner << ".DifferencePosition";
}

TEST_P(StartUp, OtherComponentsReachThisRunnerByTheLevel) {
    const WorldInfo& w = worldInfo(GetParam());
    for (int level = w.firstLevel; level <= w.lastLevel; ++level) {
        launchWorld(GetParam(), level);
        rc().gamestate = RC::PLAY;
        EXPECT_TRUE(state::callCurrentWorld(e(), "SetSubmitScore_Off")) << "level " << level;
        EXPECT_EQ(rc().gamestate, RC::PAUSE) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, StartUp, ::testing::ValuesIn(allWorlds()), worldName);

// One level's start layout: x of the platforms and gaps, (x, y) of the power-ups, x of the goal.
struct LayoutCase {
    WorldId world;
    int level;
    std::vector<float> platforms, gaps;
    engine::Vec2 gun, star, heart;
    float home;
};

// The y (and z) every level shares, per world.
struct FixedLayout {
    std::vector<float> gapY;
    float gapZ, homeY;
};

FixedLayout fixedLayout(WorldId w) {
    switch (w) {
        case WorldId::Snow:
            return {{-7.8f, -7.6f, -8.9f, -8.9f}, 0.47f, -7.79f};
        case WorldId::Rain:
            return {{}, 0, -9.3f};
        case WorldId::Night:
            return {{-5.82f, -4.07f, -7.6f}, 0, -6.7f};
        case WorldId::Beach:
            return {{}, 0, -7.3f};
    }
    return {};
}

class Layout : public WorldTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesPlatformsGapsPowerUpsAndGoal) {
    const LayoutCase& c = GetParam();
    const FixedLayout fixed = fixedLayout(c.world);
    launchWorld(c.world, c.level);
    auto expectAt = [&](const std::string& name, engine::Vec3 want) {
        engine::Vec3 p = obj(name).transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, want.x) << name << " x";
        EXPECT_FLOAT_EQ(p.y, want.y) << name << " y";
        EXPECT_FLOAT_EQ(p.z, want.z) << name << " z";
    };
    ASSERT_EQ(c.platforms.size(), world().platforms.size());
    for (size_t i = 0; i < c.platforms.size(); ++i)
        expectAt(world().platforms[i], {c.platforms[i], -11, 0});
    ASSERT_EQ(c.gaps.size(), world().gaps.size());
    for (size_t i = 0; i < c.gaps.size(); ++i)
        expectAt(world().gaps[i], {c.gaps[i], fixed.gapY[i], fixed.gapZ});
    expectAt("gun_power", {c.gun.x, c.gun.y, 0});
    expectAt("star_power", {c.star.x, c.star.y, 0});
    expectAt("heart_power", {c.heart.x, c.heart.y, 0});
    expectAt("parent_home", {c.home, fixed.homeY, 0});
}

using W = WorldId;
INSTANTIATE_TEST_SUITE_P(
    Levels, Layout,
    ::testing::Values(
        LayoutCase{W::Snow,
                   1,
                   {12.4f, 102, 185, 280, 372},
                   {72, 146.3f, 221, 311.5f},
                   {347, -8.6f},
                   {157, -8},
                   {176, -8.7f},
                   636},
        LayoutCase{W::Snow,
                   2,
                   {204, 13, 288, 381, 114},
                   {177, 249, 322, 51},
                   {43, -7.1f},
                   {210, -8.9f},
                   {104, -10},
                   636},
        LayoutCase{W::Snow,
                   3,
                   {182.5f, 102.8f, 14, 382, 280},
                   {72.7f, 146.8f, 221.3f, 321},
                   {158, -8.6f},
                   {204, -9.8f},
                   {300, -10},
                   633},
        LayoutCase{W::Snow,
                   4,
                   {371.2f, 191.5f, 107.7f, 14.5f, 272.6f},
                   {162.6f, 234.3f, 315, 46.8f},
                   {247, -7.2f},
                   {346, -8},
                   {393, -10},
                   649},
        LayoutCase{W::Snow,
                   5,
                   {138, 311.3f, 381.5f, 221.6f, 14.4f},
                   {108.2f, 183, 254, 57.2f},
                   {9.6f, -8.6f},
                   {194, -9},
                   {411, -10},
                   634},
        LayoutCase{
            W::Rain, 6, {-7, 111, 203.6f, 263}, {}, {247, -8.5f}, {168, -8.9f}, {152, -8}, 610},
        LayoutCase{W::Rain,
                   7,
                   {175.8f, 10.6f, 306.7f, 82.9f},
                   {},
                   {247, -8.5f},
                   {168, -8.9f},
                   {192, -9.2f},
                   633},
        LayoutCase{W::Rain, 8, {256, 90, 24, 163.2f}, {}, {215, -9}, {188, -7.4f}, {250, -9}, 638},
        LayoutCase{
            W::Rain, 9, {257, 196, 129.3f, 5}, {}, {17, -6.5f}, {190, -8.9f}, {320, -7.8f}, 619},
        LayoutCase{W::Rain,
                   10,
                   {71.5f, 10.6f, 201.8f, 262},
                   {},
                   {247, -8.5f},
                   {227, -8.3f},
                   {288, -8},
                   641},
        LayoutCase{W::Night,
                   16,
                   {12, 102, 183, 279.5f},
                   {57.6f, 156.5f, 250},
                   {273, -8},
                   {181, -7.5f},
                   {250, -7.6f},
                   547},
        LayoutCase{W::Night,
                   17,
                   {208.3f, 10.4f, 275, 102.3f},
                   {160, 64.5f, 254.2f},
                   {84, -9},
                   {303, -5.7f},
                   {331, -6},
                   629},
        LayoutCase{W::Night,
                   18,
                   {300, 106.2f, -4.5f, 182},
                   {60, 251.5f, 150.5f},
                   {177, -9},
                   {277, -9},
                   {313, -9},
                   619},
        LayoutCase{W::Night,
                   19,
                   {300, 196, 83, 3.4f},
                   {149.2f, 251.5f, 62},
                   {29, -5.5f},
                   {199, -5.7f},
                   {-2, -9},
                   657},
        LayoutCase{W::Night,
                   20,
                   {103, 11, 169.2f, 287},
                   {54, 248, 149},
                   {271, -7.6f},
                   {149, -7.2f},
                   {383, -9},
                   651},
        LayoutCase{W::Beach,
                   21,
                   {12.4f, 78.4f, 190.3f, 286.6f},
                   {},
                   {268, -9.5f},
                   {181, -8},
                   {89, -10},
                   653},
        LayoutCase{W::Beach,
                   22,
                   {218.6f, -3, 301.5f, 108.6f},
                   {},
                   {79, -9.5f},
                   {317, -9},
                   {293, -7.5f},
                   663},
        LayoutCase{W::Beach,
                   23,
                   {315, 92.7f, 13, 205.6f},
                   {},
                   {178, -8.2f},
                   {265, -8.5f},
                   {213, -8.9f},
                   664},
        LayoutCase{W::Beach, 24, {316, 203, 124, 13}, {}, {19, -8}, {245, -8.5f}, {353, -10}, 685},
        LayoutCase{
            W::Beach, 25, {110.7f, -3, 195, 293}, {}, {216, -5}, {355, -7.8f}, {263, -10}, 680}),
    [](const auto& i) {
        return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.level);
    });

// A level of another world leaves the scene's own layout alone.
class ForeignLevel : public WorldTest, public ::testing::WithParamInterface<WorldId> {};

TEST_P(ForeignLevel, LeavesEveryObjectWhereTheSceneHasIt) {
    const int other = GetParam() == WorldId::Snow ? 12 : 3;
    launchWorld(GetParam(), other);
    for (size_t i = 0; i < world().platforms.size(); ++i)
        EXPECT_FLOAT_EQ(localX(world().platforms[i]), spreadX(int(i)) - 9000)
            << world().platforms[i];
    for (auto& g : world().gaps)
        EXPECT_FLOAT_EQ(localX(g), 0) << g;
    EXPECT_FLOAT_EQ(localX("gun_power"), 9000);
    EXPECT_FLOAT_EQ(localX("parent_home"), 50000);
}

INSTANTIATE_TEST_SUITE_P(Worlds, ForeignLevel, ::testing::ValuesIn(allWorlds()), worldName);

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// The coins spin while the run of any of the five runners is in play: their run states are
// statics that outlive the scenes.
class CoinSpin : public WorldTest, public ::testing::WithParamInterface<const char*> {
  protected:
    float turn() {
        const engine::Vec3 before = obj("coin").transform().rotation().eulerAngles();
        frames(1);
        return obj("coin").transform().rotation().eulerAngles().y - before.y;
    }
};

TEST_P(CoinSpin, TurnsWhileThisRunnersRunIsInPlayThoughItsSceneIsGone) {
    writeScene("Coins",
               {{"objects", json::array({{{"prefab", "Coin"}, {"position", {0, 0, 0}}}})}});
    launchScene("Coins");
    auto& statics = engine::Statics::instance();
    for (auto& s : state::worlds())
        statics.set(s.runner + ".gamestate", RC::PAUSE);
    EXPECT_EQ(turn(), 0) << "every run paused";
    statics.set(std::string(GetParam()) + ".gamestate", RC::PLAY);
    EXPECT_NEAR(turn(), 2.3 / 60 * 180 / 3.14159265, 1e-3)
        << "2.3 radians a second about the up axis";
    statics.set(std::string(GetParam()) + ".gamestate", RC::OVER);
    EXPECT_EQ(turn(), 0) << "every run over or paused";
}

INSTANTIATE_TEST_SUITE_P(Runners, CoinSpin,
                         ::testing::Values("moveCharacter", "snowScript", "rainingmode",
                                           "nightmode", "beachMode"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
}  // namespace worldtest

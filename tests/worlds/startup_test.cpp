// Scene start of each world: the run state, the pages, the world's own statics, and the layout
// of every level.

#include <optional>

#include "platform/core/statics.h"
#include "state/calls.h"
#include "state/worlds.h"
#include "support/world_fixture.h"

namespace worldtest {
namespace {

using RC = runner::RunnerCore;

class StartUp : public WorldTest, public ::testing::WithParamInterface<WorldId> {};

// The pause is held in the run state alone: the engine's time scale stays 1, so a test must look
// at gamestate to tell a waiting run from a moving one.
TEST_P(StartUp, PausesWithOnlyTheTapToRunPageShowing) {
    launchWorld(GetParam());
    EXPECT_EQ(rc().gamestate, RC::PAUSE);
    EXPECT_TRUE(showing("tapToRunPage"));
    for (const char* hidden : {"btn_Pause", "btn_fire", "replayPage", "nextLevelPage",
                               "Panel - SubmitBoard", "BuyHeartPrompt", "exitPage"})
        EXPECT_FALSE(showing(hidden)) << hidden << " must be hidden at scene start";
    EXPECT_EQ(e().timeScale(), 1);
}

// The same state is reached by two routes here, the static's name built from the runner
// ("<runner>.gamestate") and the fields behind rc() and state::worlds(). Both must agree for the
// launched world, while the other runners' fields stay at 0.
TEST_P(StartUp, RunStateMotionStateAndSwipeAreTheWorldsOwnStatics) {
    const std::string me = worldInfo(GetParam()).runner;
    launchWorld(GetParam());
    auto& statics = engine::Statics::instance();
    EXPECT_EQ(statics.get(me + ".gamestate"), RC::PAUSE);
    // Every other runner's state is untouched by this scene's start.
    for (auto& s : state::worlds())
        EXPECT_TRUE(s.runner == me || s.run->gamestate == 0) << s.runner << ".gamestate";

    // Written by name and read back through the runner, which passes only if both refer to the
    // same storage rather than to a copy taken at launch.
    statics.set(me + ".playerState", RC::HIGHER_JUMP);
    EXPECT_EQ(rc().playerState, RC::HIGHER_JUMP);
    for (auto& s : state::worlds())
        EXPECT_TRUE(s.runner == me || s.run->playerState == 0) << s.runner << ".playerState";

    play();
    // The two numbers arrive as x and y of DifferencePosition. The y of 40 is not zero, so a swipe
    // leaking into another runner would show in the loop below.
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
        // A launch already leaves the run at PAUSE, so it is set to PLAY first; otherwise the
        // check after the call would pass even if the call did nothing.
        rc().gamestate = RC::PLAY;
        // No world is passed: the call has to find the runner from the current level, which is why
        // each level of the world is launched in turn.
        EXPECT_TRUE(state::callCurrentWorld(e(), "SetSubmitScore_Off")) << "level " << level;
        EXPECT_EQ(rc().gamestate, RC::PAUSE) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, StartUp, ::testing::ValuesIn(allWorlds()), worldName);

// Each level's start: every object of the world's layout where the level's row and the world's
// fixed heights put it (platforms by letter, gaps with a level's own height, the power-ups the
// level places, the goal group), the rest of the scene untouched.
struct LevelCase {
    WorldId world;
    int level;
};

// Both bounds are inclusive: a world running from level 4 to level 6 would give three cases.
std::vector<LevelCase> everyLevel() {
    std::vector<LevelCase> out;
    for (WorldId w : allWorlds())
        for (int level = worldInfo(w).firstLevel; level <= worldInfo(w).lastLevel; ++level)
            out.push_back({w, level});
    return out;
}

class Layout : public WorldTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Layout, PlacesPlatformsGapsPowerUpsAndGoal) {
    const LevelCase& c = GetParam();
    launchWorld(c.world, c.level);
    const runner::WorldDef& def = rc().def();
    // Stays null when no row carries this level; the assertion below then ends the test before the
    // pointer is used.
    const runner::LevelLayout* lay = nullptr;
    for (auto& l : def.levels)
        if (l.level == c.level) lay = &l;
    ASSERT_TRUE(lay) << "the world has no layout for its level " << c.level;
    // Positions are compared in the parent's space, and the object's name goes into the message
    // because one case checks many objects.
    auto expectAt = [&](const std::string& name, engine::Vec3 want) {
        engine::Vec3 p = obj(name).transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, want.x) << name << " x";
        EXPECT_FLOAT_EQ(p.y, want.y) << name << " y";
        EXPECT_FLOAT_EQ(p.z, want.z) << name << " z";
    };
    // Layout rows hold positions without names, so index i must mean the same platform in both
    // lists. Unequal sizes stop the test before the loop can read past the shorter one.
    ASSERT_EQ(lay->platforms.size(), world().platforms.size());
    for (size_t i = 0; i < lay->platforms.size(); ++i)
        expectAt(world().platforms[i], {lay->platforms[i], def.platformY, 0});
    ASSERT_EQ(lay->gaps.size(), world().gaps.size());
    for (size_t i = 0; i < lay->gaps.size(); ++i) {
        // The world's height for this gap is the default. The level's list may be shorter than the
        // gaps or have unset entries: with {unset, 2} and three gaps, only the second is expected
        // at 2. A height set to 0 still counts as set.
        float y = def.gapY[i];
        if (i < lay->gapY.size() && lay->gapY[i]) y = *lay->gapY[i];
        expectAt(world().gaps[i], {lay->gaps[i], y, def.gapZ});
    }
    const std::pair<const char*, std::optional<engine::Vec2>> items[] = {
        {"gun_power", lay->gun}, {"star_power", lay->star}, {"heart_power", lay->heart}};
    // A power-up the level does not place has no expected position and is skipped.
    for (auto& [name, at] : items)
        if (at) expectAt(name, {at->x, at->y, 0});
    expectAt("parent_home", {lay->home, def.homeY, 0});
    // The goal lies beyond every platform of the start.
    for (float x : lay->platforms)
        EXPECT_LT(x, lay->home) << "a platform starts beyond the goal";
}

INSTANTIATE_TEST_SUITE_P(Levels, Layout, ::testing::ValuesIn(everyLevel()), [](const auto& i) {
    return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.level);
});

// A level of another world leaves the scene's own layout alone.
class ForeignLevel : public WorldTest, public ::testing::WithParamInterface<WorldId> {};

TEST_P(ForeignLevel, LeavesEveryObjectWhereTheSceneHasIt) {
    // The level must lie outside the launched world, so one number cannot serve all five: Snow
    // gets 12, the others 3.
    const int other = GetParam() == WorldId::Snow ? 12 : 3;
    launchWorld(GetParam(), other);
    for (size_t i = 0; i < world().platforms.size(); ++i)
        EXPECT_FLOAT_EQ(localX(world().platforms[i]), spreadX(int(i)) - 9000)
            << world().platforms[i];
    for (auto& g : world().gaps)
        EXPECT_FLOAT_EQ(localX(g), 0) << g;
    // These are the scene's own resting positions; a layout applied by mistake would move the
    // objects off them.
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
    // Advances the game by one frame and returns the change in yaw in degrees. The difference is
    // not wrapped at a full circle, which is fine for the few small steps taken here.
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
    // Statics outlive scenes, so every runner is paused first; after that only the runner under
    // test can set the coin turning.
    for (auto& s : state::worlds())
        statics.set(s.runner + ".gamestate", RC::PAUSE);
    EXPECT_EQ(turn(), 0) << "every run paused";
    statics.set(std::string(GetParam()) + ".gamestate", RC::PLAY);
    // One frame is a sixtieth of a second: 2.3 / 60 is about 0.0383 radians, or about 2.196
    // degrees.
    EXPECT_NEAR(turn(), 2.3 / 60 * 180 / 3.14159265, 1e-3)
        << "2.3 radians a second about the up axis";
    statics.set(std::string(GetParam()) + ".gamestate", RC::OVER);
    EXPECT_EQ(turn(), 0) << "every run over or paused";
}

// Each name is both the prefix of the static's key and the test's suffix, so it must match the
// runner's spelling exactly and keep to letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Runners, CoinSpin,
                         ::testing::Values("moveCharacter", "snowScript", "rainingmode",
                                           "nightmode", "beachMode"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
}  // namespace worldtest

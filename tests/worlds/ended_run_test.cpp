// A run ended by a death stays ended until a continue is paid: the exit prompt's Stay, the pause
// button, the app coming back and a stray tap never set it back to play; and a paid continue
// leaves no pause button on the tap-to-run page.

#include "frontend/store.h"
#include "support/world_fixture.h"

namespace worldtest {
namespace {

using W = WorldId;
using RC = runner::RunnerCore;

class EndedRun : public WorldTest {
  protected:
    void dieOnObstacle(W w) {
        wscene = worldScene(w);
        wscene["objects"].push_back(obstacle("killer", "obst2", {600, 50, 0}, {152, 1, 194}, {}));
        launchWorld(w);
        drive("setting Old_Score 100");    // no new best: no submission panel in the way
        drive("call character tapToRun");  // the pause button shows, as in a real run
        giveFlags(engine::CollisionFlags::Below);
        touch(obj("killer"));
        ASSERT_NE(rc().gamestate, RC::PLAY) << "the obstacle did not kill";
    }
};

// Driver lines, as the player's keys and buttons would run them.
struct Revival {
    const char* name;
    std::vector<const char*> steps;
    bool beforeTheReplayPage = false;  // only while the character falls, the page not up yet
};

const Revival kRevivals[] = {
    {"BackThenStay", {"key back", "frames 1", "call character exitNo"}, true},
    {"Stay", {"call character exitNo"}},
    {"PauseThenUnpause", {"call character pauseGame", "call character pauseGame"}},
    {"AppAwayAndBack", {"suspend", "frames 1", "resume", "frames 1", "call character pauseGame"}},
    {"StrayTap", {"call character tapToRun"}},
};

class Revive : public EndedRun, public ::testing::WithParamInterface<std::tuple<W, Revival>> {};

TEST_P(Revive, NothingButAPaidContinueSetsADeadRunnerBackToPlay) {
    auto [w, revival] = GetParam();
    dieOnObstacle(w);
    frames(10);
    // Where the replay page comes at once, the back key takes its menu button instead.
    if (revival.beforeTheReplayPage && showing("replayPage")) GTEST_SKIP();
    for (const char* line : revival.steps)
        drive(line);
    const float x = character().transform().position().x;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_NE(rc().gamestate, RC::PLAY) << "frame " << i << " after the attempt";
    }
    EXPECT_FLOAT_EQ(character().transform().position().x, x) << "the dead runner ran on";
    EXPECT_FALSE(showing("btn_Pause"));
    ASSERT_TRUE(runUntil([&] { return showing("replayPage"); }, 120))
        << "the replay page never came";
}

INSTANTIATE_TEST_SUITE_P(Worlds, Revive,
                         ::testing::Combine(::testing::ValuesIn(allWorlds()),
                                            ::testing::ValuesIn(kRevivals)),
                         [](const auto& i) {
                             return std::string(worldInfo(std::get<0>(i.param)).label) +
                                    std::get<1>(i.param).name;
                         });

class PaidContinue : public EndedRun, public ::testing::WithParamInterface<W> {};

// In the worlds whose replay page comes at once, the continue was pressed while the pause button
// still showed; it stayed on the tap-to-run page and its press there ate the run's first pause.
TEST_P(PaidContinue, LeavesNoPauseButtonOnTheTapPageAndTheFirstPausePressPauses) {
    dieOnObstacle(GetParam());
    store::heart = 2;
    rc().saveYes();
    ASSERT_TRUE(showing("tapToRunPage"));
    EXPECT_FALSE(showing("btn_Pause"));
    EXPECT_FALSE(showing("btn_fire"));
    rc().tapToRun();
    EXPECT_EQ(rc().gamestate, RC::PLAY);
    EXPECT_TRUE(showing("btn_Pause"));
    rc().pauseGame();
    EXPECT_EQ(rc().gamestate, RC::PAUSE);
    EXPECT_EQ(e().timeScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(Worlds, PaidContinue, ::testing::ValuesIn(allWorlds()), worldName);

}  // namespace
}  // namespace worldtest

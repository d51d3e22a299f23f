// The rain world's background routine: every frame a new instance draws a wait of 2 to 8 s of
// scaled time; the first to end while the run is in play restarts the backdrop's clip and stops
// all the others; one that ends at any other time does nothing.
//
// The tests keep their own account of every instance (its start and the wait it drew, read from
// `ran` after each frame) and compare the game with it frame by frame.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/anim/animation.h"
#include "platform/net/http_client.h"
#include "support/world_fixture.h"
#include "worlds/rainingmode.h"

namespace worldtest {
namespace {

using RC = runner::RunnerCore;
constexpr double kNever = std::numeric_limits<double>::infinity();

// What the game should hold: the due times of the instances still waiting.
class Account {
  public:
    void started(double now, float wait) { due_.push_back(now + double(wait)); }
    // The instances due by now end; true when one of them ends in play (which stops all).
    bool end(double now, bool inPlay) {
        const size_t before = due_.size();
        std::erase_if(due_, [&](double d) { return d <= now + 1e-7; });
        const bool oneEnded = due_.size() < before;
        if (oneEnded && inPlay) due_.clear();
        return oneEnded && inPlay;
    }
    size_t waiting() const { return due_.size(); }
    double soonest() const {
        return due_.empty() ? kNever : *std::min_element(due_.begin(), due_.end());
    }

  private:
    std::vector<double> due_;
};

class Background : public WorldTest {
  protected:
    void SetUp() override {
        seed = 20240611;
        launchWorld(WorldId::Rain);
        rain_ = &rain();
        account.started(now(), rain().ran);  // the first frame's instance
        rc().tapToRun();
    }
    rainingmode& rain() { return dynamic_cast<rainingmode&>(rc()); }
    // The rain controller's own routines; other parts of the game run theirs beside them.
    size_t rainRoutines() { return e().scheduler().routineCount(rain_); }
    bool backdropPlays() { return playing("rain_background1", "Anim_Rain_Background"); }
    double now() { return e().time().time; }

    // One frame, accounted: the instance it started, the ones that ended. Returns whether the
    // account says the backdrop's clip starts in this frame.
    bool frame() {
        const bool inPlay = rc().gamestate == RC::PLAY;
        frames(1);
        // The new instance starts in the frame's update, before the waiting ones are resumed.
        account.started(now(), rain().ran);
        // The instance started in this frame waits at least 2 s, so it cannot end in it.
        return account.end(now(), inPlay);
    }
    // Runs accounted frames; fails at the first frame in which the game and the account differ
    // on whether the backdrop's clip started. Returns the frames run.
    int runAccounted(int n, const char* stage) {
        for (int i = 0; i < n; ++i) {
            const bool was = backdropPlays();
            const double soonest = account.soonest();
            const bool starts = frame();
            const bool started = !was && backdropPlays();
            if (started != starts) {
                ADD_FAILURE() << stage << ", frame " << i << " at t = " << now()
                              << ": the backdrop's clip "
                              << (starts ? "should start now (an instance's wait ended in play)"
                                         : "started though no instance's wait ended in play")
                              << "; the soonest waiting instance was due at " << soonest;
                return i;
            }
            if (started) rain().obj_back->get<engine::Animation>()->stop();
        }
        return n;
    }

    Account account;
    const engine::Behaviour* rain_ = nullptr;  // kept to count its routines after it is gone
};

TEST_F(Background, ANewInstanceStartsEveryFrameAlsoWhilePausedAndNoneEnds) {
    rc().pauseGame();
    ASSERT_EQ(e().timeScale(), 0);
    const size_t before = rainRoutines();
    std::vector<float> waits;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        waits.push_back(rain().ran);
        EXPECT_EQ(rainRoutines(), before + size_t(i) + 1) << "one more instance each frame";
    }
    for (float w : waits) {
        EXPECT_GE(w, 2);
        EXPECT_LE(w, 8);
    }
    EXPECT_NE(std::adjacent_find(waits.begin(), waits.end(), std::not_equal_to<>()), waits.end())
        << "each instance draws its own wait";
    frames(1200);  // 20 s of frames with time standing still
    EXPECT_FALSE(backdropPlays()) << "no instance ends while time stands still";
    EXPECT_GE(rainRoutines(), before + 10) << "the waiting instances are all still there";
}

TEST_F(Background, WaitsAreDrawnFromTwoToEightSeconds) {
    float lo = 100, hi = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        lo = std::min(lo, rain().ran);
        hi = std::max(hi, rain().ran);
    }
    EXPECT_GE(lo, 2);
    EXPECT_LT(lo, 2.2f) << "600 draws reach close to 2";
    EXPECT_LE(hi, 8);
    EXPECT_GT(hi, 7.8f) << "600 draws reach close to 8";
}

TEST_F(Background, InPlayTheFirstToEndRestartsTheBackdropAndStopsAllOthers) {
    const int n = runAccounted(600, "in play");
    ASSERT_EQ(n, 600);
    // Right after an instance ends in play nothing is left waiting, not even this frame's.
    account = Account();
    ASSERT_FALSE(backdropPlays());
    bool seen = false;
    for (int i = 0; i < 600 && !seen; ++i) {
        frames(1);
        if (backdropPlays()) {
            seen = true;
            EXPECT_EQ(rainRoutines(), 0u) << "the first to end stops every other instance";
            frames(1);
            EXPECT_EQ(rainRoutines(), 1u) << "and the next frame starts a fresh one";
        }
    }
    EXPECT_TRUE(seen) << "within 10 s of play some instance's wait ends";
}

TEST_F(Background, AfterAPauseTheFirstToEndRestartsTheBackdrop) {
    rc().pauseGame();
    runAccounted(300, "paused");
    rc().pauseGame();
    ASSERT_EQ(rc().gamestate, RC::PLAY);
    runAccounted(600, "resumed");
}

// Ways of leaving play while time runs on.
struct NotInPlayCase {
    const char* name;
    void (*leave)(RC&);
};

class NotInPlay : public Background, public ::testing::WithParamInterface<NotInPlayCase> {};

TEST_P(NotInPlay, AnInstanceEndingOutOfPlayDoesNothingAndStopsNoOther) {
    GetParam().leave(rc());
    ASSERT_NE(rc().gamestate, RC::PLAY);
    ASSERT_EQ(e().timeScale(), 1);
    for (int i = 0; i < 9 * 60; ++i) {
        frame();
        ASSERT_FALSE(backdropPlays()) << "an instance ended out of play at t = " << now();
        if (now() < 1.6) continue;  // the game-over routine of a death is gone by then
        ASSERT_EQ(rainRoutines(), account.waiting())
            << "at t = " << now() << ": only the instances whose wait is over have ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, NotInPlay,
    ::testing::Values(NotInPlayCase{"Suspended", [](RC& r) { r.suspension(); }},
                      NotInPlayCase{"LevelCompleted", [](RC& r) { r.gamestate = RC::PAUSE; }},
                      NotInPlayCase{"Dead", [](RC& r) { r.obstacleDeath(); }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Background, InstancesStartedWhileTimeStoodStillAllKeepWaiting) {
    // Ten seconds of frames paused by the pause button: 600 instances share one start.
    rc().pauseGame();
    const double frozenAt = now();
    runAccounted(600, "paused");
    // Play resumes and at once the app is suspended: time runs, the run does not.
    rc().pauseGame();
    rc().suspension();
    ASSERT_NE(rc().gamestate, RC::PLAY);
    // The soonest of the frozen instances end out of play, doing nothing.
    while (now() < frozenAt + 2.6)
        runAccounted(1, "suspended");
    // Back in play: the frozen instances that drew longer waits are still waiting, and the first
    // of them to end restarts the backdrop.
    rc().pauseGame();
    ASSERT_EQ(rc().gamestate, RC::PLAY);
    runAccounted(120, "in play after the suspension");
}

TEST_F(Background, StandingPausedHoldsNoMoreMemoryAsTheFramesGoBy) {
    auto heapInUse = [] {
        struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd);
    };
    // libcurl's start on the HTTP worker's thread allocates too, once; it is not a frame's.
    if (auto* http = e().service<engine::HttpClient>())
        for (int i = 0; i < 10'000 && !http->started(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rc().pauseGame();
    frames(2000);
    const double before = heapInUse();
    frames(20000);
    EXPECT_LT(heapInUse() - before, 64 * 1024) << "bytes held after 20,000 more paused frames; "
                                                  "each frame's instance that can never matter "
                                                  "must leave nothing behind";
}

TEST_F(Background, LeavingTheSceneEndsEveryInstance) {
    rc().pauseGame();
    frames(30);
    ASSERT_GT(rainRoutines(), 0u);
    rc().mainMenu();
    frames(1);
    ASSERT_EQ(e().activeScene(), "HomeScreen");
    EXPECT_EQ(rainRoutines(), 0u);
}

}  // namespace
}  // namespace worldtest

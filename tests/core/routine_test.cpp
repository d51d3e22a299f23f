// Waiting routines and timed calls.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace coretest;
using engine::Routine;

namespace {
// Every routine here notes its name and the frame number, so one log shows both the order and the
// time of what ran.
struct Waiter : engine::Behaviour {
    std::vector<std::string> log;
    // The text is taken by value: the coroutine keeps its own copy, where a reference to a
    // temporary would dangle after the first wait.
    Routine waitThenNote(double s, std::string what) {
        co_await engine::wait(s);
        log.push_back(what + "@" + std::to_string(engine().frame()));
    }
    // Never ends by itself, so it runs until it is stopped. It notes before it waits, and so
    // writes once as soon as it is started.
    Routine loop(std::string what) {
        for (;;) {
            log.push_back(what + "@" + std::to_string(engine().frame()));
            co_await engine::nextFrame();
        }
    }
    Routine child() {
        co_await engine::wait(0.1);
        log.push_back("child@" + std::to_string(engine().frame()));
    }
    Routine parent() {
        log.push_back("parent-begin");
        co_await child();
        log.push_back("parent-end@" + std::to_string(engine().frame()));
    }
    Routine thrower() {
        // Waits first, so that the exception comes out when the scheduler resumes the routine, not
        // inside startRoutine.
        co_await engine::nextFrame();
        throw std::runtime_error("boom");
    }
    void update() override { log.push_back("update@" + std::to_string(engine().frame())); }
};

class RoutineTest : public EngineTest {
  protected:
    // Runs one frame to get the start over with, then empties the log. Tests therefore begin after
    // frame 1, at t = 1/60 s.
    Waiter& waiter() {
        makeEngine();
        auto* o = eng->createObject("w");
        auto& w = o->add<Waiter>();
        frames(1);
        w.log.clear();
        return w;
    }
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceAndResumesAfterTheUpdatesOfItsFrame) {
    auto& w = waiter();
    w.startRoutine(w.loop("tick"));  // frame 1, outside a frame: runs at once
    frames(2);
    // From frame 2 on, each frame's update is noted before the routine goes on.
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"tick@1", "update@2", "tick@2", "update@3", "tick@3"}));
}

TEST_F(RoutineTest, WaitsAreInScaledSeconds) {
    auto& w = waiter();
    w.startRoutine(w.waitThenNote(1.5, "done"));  // at t = 1/60
    // Up to frame 90, where t = 1.5 s: still 1/60 s short of the end of the wait.
    frames(89);
    EXPECT_TRUE(std::find(w.log.begin(), w.log.end(), "done@90") == w.log.end());
    frames(1);  // t = 91/60 >= 1/60 + 1.5
    EXPECT_EQ(w.log.back(), "done@91");

    w.log.clear();
    w.startRoutine(w.waitThenNote(0.5, "frozen"));
    eng->setTimeScale(0);
    // No scaled time passes in these 100 frames, so the wait still has its full half second, 30
    // frames, to go afterwards.
    frames(100);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "frozen@" + std::to_string(eng->frame())), 0);
    eng->setTimeScale(1);
    frames(30);
    EXPECT_EQ(w.log.back(), "frozen@" + std::to_string(eng->frame()));
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceUnderThatName) {
    auto& w = waiter();
    w.startRoutine("tick", w.loop("a"));
    // The same name again adds a second routine; it does not replace the first.
    w.startRoutine("tick", w.loop("b"));
    w.startRoutine("tock", w.loop("c"));
    w.stopRoutine("tick");
    // Each loop has already written once on being started; those notes are dropped here.
    w.log.clear();
    frames(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"update@2", "c@2"}));
    w.stopAllRoutines();
    w.log.clear();
    frames(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"update@3"}));
    EXPECT_EQ(eng->scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    auto& w = waiter();
    w.startRoutine(w.loop("x"));
    w.gameObject().setActive(false);
    // Deactivation stops the routine at once, without a frame in between.
    EXPECT_EQ(eng->scheduler().routineCount(), 0u);
    w.gameObject().setActive(true);
    w.startRoutine(w.waitThenNote(1, "late"));
    eng->destroy(&w.gameObject());
    // The destroy takes effect at the end of this frame. After it w refers to a destroyed object
    // and must not be used.
    frames(1);
    EXPECT_EQ(eng->scheduler().routineCount(), 0u);
    // More than the 60 frames that the stopped wait of one second would have taken.
    frames(80);  // nothing resumes into the destroyed object
}

TEST_F(RoutineTest, AwaitingAChildRoutineGoesOnWhenItEnds) {
    auto& w = waiter();
    w.startRoutine(w.parent());
    frames(6);
    // Started in frame 1: 0.1 s later is frame 7, and the parent goes on in the same frame.
    EXPECT_EQ(w.log.front(), "parent-begin");
    auto it = std::find(w.log.begin(), w.log.end(), "child@7");
    ASSERT_NE(it, w.log.end()) << ::testing::PrintToString(w.log);
    // The parent goes on directly after its child's last step; awaiting a child costs no extra
    // frame.
    EXPECT_EQ(*(it + 1), "parent-end@7");
}

TEST_F(RoutineTest, AThrowingRoutineEndsAndIsLogged) {
    auto& w = waiter();
    engine::log::Capture cap;
    w.startRoutine("bad", w.thrower());
    // The first frame resumes the routine into its exception; the second shows that it is not
    // resumed again.
    frames(2);
    EXPECT_EQ(cap.count("boom"), 1) << cap.text();
    EXPECT_EQ(eng->scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, RepeatingCallsByNameAndTheirCancellation) {
    auto& w = waiter();
    std::vector<int64_t> calls;
    // First called after 1 s, then every 0.1 s, which is 6 frames: 61, 67, 73.
    w.invokeRepeating("DeathAnimation", 1.0, 0.1, [&] { calls.push_back(eng->frame()); });
    frames(59);
    EXPECT_TRUE(calls.empty());
    frames(1);  // 1 s after frame 1 is frame 61
    EXPECT_EQ(calls, (std::vector<int64_t>{61}));
    frames(12);
    EXPECT_EQ(calls, (std::vector<int64_t>{61, 67, 73}));
    EXPECT_TRUE(w.isInvoking("DeathAnimation"));
    w.cancelInvoke("DeathAnimation");
    // Cancelling takes effect at once, not at the end of a frame.
    EXPECT_FALSE(w.isInvoking("DeathAnimation"));
    frames(30);
    EXPECT_EQ(calls.size(), 3u);

    // A call that cancels itself from inside stops cleanly.
    int n = 0;
    w.invokeRepeating("self", 0, 0.1, [&] {
        // Cancels in its second call, while the scheduler is still running that very entry;
        // without the cancel there would be about ten calls in the 60 frames.
        if (++n == 2) w.cancelInvoke("self");
    });
    frames(60);
    EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, StoppedRoutinesLeaveTheQueueEvenWhileTimeStandsStill) {
    auto& w = waiter();
    // With time frozen the three seconds never pass, so a stopped entry cannot leave the queue by
    // coming due and must be cleared out in another way.
    eng->setTimeScale(0);
    for (int i = 0; i < 5000; ++i)
        w.stopRoutine(w.startRoutine(w.waitThenNote(3, "never")));
    frames(1);
    EXPECT_EQ(eng->scheduler().routineCount(), 0u);
    // The limit is far below the 5000 waits started but above zero: some stopped entries may stay
    // queued for a while.
    EXPECT_LT(eng->scheduler().queuedCount(), 1024u);
}

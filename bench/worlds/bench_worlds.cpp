// The rain world paused (time scale 0): every frame starts a background routine that cannot
// end while time stands still. After many such frames (10,000; 216,000 = an hour at 60 fps) a
// frame must cost what it cost at first, and the game must hold no more than it held then.
//
// Reported per run: the waiting routines (engine), the instances the rain runner keeps, and the
// growth of the heap in use since the pause began (malloc's count of allocated bytes, mapped
// blocks included).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "support/world_fixture.h"
#include "worlds/rainingmode.h"

namespace {

// The world tests' fixture, driven by the benchmark instead of a test.
class Paused : public worldtest::WorldTest {
  public:
    explicit Paused(worldtest::WorldId w) {
        launchWorld(w);
        rc().tapToRun();
        rc().pauseGame();
        heapAtPause_ = heapInUse();
    }
    void TestBody() override {}

    void frame() { frames(1); }
    double routines() { return double(e().scheduler().routineCount()); }
    double pending() {
        auto* rain = dynamic_cast<rainingmode*>(&rc());
        return rain ? double(rain->pendingBackgrounds()) : 0;
    }
    double heapGrowth() { return heapInUse() - heapAtPause_; }

  private:
    static double heapInUse() {
        struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd);  // small blocks and mapped large ones
    }
    double heapAtPause_ = 0;
};

// The cost of one paused frame after state.range(0) paused frames (2,000 frames timed).
void pausedFrames(benchmark::State& state, worldtest::WorldId world) {
    Paused game(world);
    for (int64_t i = 0; i < state.range(0); ++i)
        game.frame();
    for (auto _ : state)
        game.frame();
    state.counters["routines"] = game.routines();
    state.counters["pendingBackgrounds"] = game.pending();
    state.counters["heapGrowthBytes"] = game.heapGrowth();
    state.counters["pausedFrames"] = double(state.range(0) + int64_t(state.iterations()));
}
void BM_RainPausedFrame(benchmark::State& state) {
    pausedFrames(state, worldtest::WorldId::Rain);
}
BENCHMARK(BM_RainPausedFrame)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(216000)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// The same in the snow world, which starts no routine while paused: what flat looks like.
void BM_SnowPausedFrame(benchmark::State& state) {
    pausedFrames(state, worldtest::WorldId::Snow);
}
BENCHMARK(BM_SnowPausedFrame)->Arg(0)->Arg(216000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

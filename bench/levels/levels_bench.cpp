// The base world in play: the cost of one frame of "1stScene" while the run goes on, and whole
// levels played headless by the autoplayer (how many times faster than real time).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/autoplay.h"
#include "app/game.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "runner/RunnerCore.h"

namespace {
namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("plimbo-bench-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

app::Options options(int level, const fs::path& data) {
    app::Options o;
    o.headless = true;
    o.scene = "1stScene";
    o.level = level;
    o.dataDir = data;
    return o;
}

// Loads the level and taps the run on.
void startRun(app::Game& game) {
    game.start("1stScene");
    game.frame();
    game.engine().findPath("UI Root/tapToRunPage/tapArea")->get<engine::Button>()->click();
}

void BM_PlayFrame(benchmark::State& state) {
    TempDir dir;
    app::Game game(options(int(state.range(0)), dir.path));
    startRun(game);
    for (auto _ : state) {
        game.frame();
        auto* r = game.engine().find("character")->get<runner::RunnerCore>();
        if (r->gamestate != runner::RunnerCore::PLAY) {  // the run ran into something: again
            state.PauseTiming();
            startRun(game);
            state.ResumeTiming();
        }
    }
    state.SetLabel("one frame of play");
}
BENCHMARK(BM_PlayFrame)->Arg(11)->Arg(15)->Unit(benchmark::kMicrosecond);

void BM_WholeLevel(benchmark::State& state) {
    TempDir dir;
    double gameSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        app::Game game(options(int(state.range(0)), dir.path));
        game.start("1stScene");
        app::PlayResult r = app::playLevel(game, 600);
        if (!r.completed) state.SkipWithError("the autoplayer did not reach the goal");
        gameSeconds += double(r.frames) / 60;
        frames += r.frames;
    }
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeLevel)->DenseRange(11, 15)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace

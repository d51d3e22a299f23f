// Levels in play, headless: the cost of one frame of "1stScene" while the run goes on, every
// level of each world played by the autoplayer (how many times faster than real time, and how
// that splits between the game's frame and the autoplayer's thinking), and the heap over a
// long session of autoplayed levels.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>

#include "app/autoplay.h"
#include "app/game.h"
#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "platform/ui/button.h"
#include "runner/RunnerCore.h"

namespace {
namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("plimbo-bench-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

app::Options options(const char* scene, int level, const fs::path& data) {
    app::Options o;
    o.headless = true;
    o.scene = scene;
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
    app::Game game(options("1stScene", int(state.range(0)), dir.path));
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

struct World {
    const char* scene;
    int first;
};

// Every level of a world, each in a game of its own as `plimbo --autoplay` plays it.
void BM_AutoplayWorld(benchmark::State& state, World w) {
    TempDir dir;
    double gameSeconds = 0, wall = 0, thinking = 0;
    int64_t frames = 0, decisions = 0;
    for (auto _ : state) {
        for (int level = w.first; level < w.first + 5; ++level) {
            auto t0 = std::chrono::steady_clock::now();
            app::Game game(options(w.scene, level, dir.path));
            game.start(w.scene);
            app::PlayResult r = app::playLevel(game, 600);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (!r.completed) {
                state.SkipWithError(("level " + std::to_string(level) + " not completed").c_str());
                return;
            }
            auto& a = app::Autoplayer::of(game.engine());
            gameSeconds += double(r.frames) / 60;
            frames += r.frames;
            thinking += a.thinkingSeconds();
            decisions += a.decisions();
        }
    }
    state.counters["x_realtime"] = gameSeconds / wall;
    state.counters["us_per_frame"] = wall / double(frames) * 1e6;
    state.counters["play_us"] = (wall - thinking) / double(frames) * 1e6;
    state.counters["autoplay_us"] = thinking / double(frames) * 1e6;
    state.counters["decisions_per_1k_frames"] = double(decisions) * 1000 / double(frames);
}
BENCHMARK_CAPTURE(BM_AutoplayWorld, snow, World{"3rdScene", 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoplayWorld, rain, World{"2ndScene", 6})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoplayWorld, base, World{"1stScene", 11})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoplayWorld, night, World{"4thScene", 16})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoplayWorld, beach, World{"5thScene", 21})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// One game played on and on, as a long session does: each level to its goal, then the next
// level's scene loaded by the game's own next-level routing, round the 25 levels, until 200,000
// frames (about 55 minutes of play). The heap is read after the first level and at the end.
void BM_HeapOverLongPlay(benchmark::State& state) {
    constexpr int64_t kFrames = 200'000;
    TempDir dir;
    size_t start = 0, end = 0, peak = 0;
    int64_t frames = 0;
    int levels = 0;
    for (auto _ : state) {
        app::Game game(options("3rdScene", 1, dir.path));
        game.start("3rdScene");
        const char* scenes[] = {"3rdScene", "2ndScene", "1stScene", "4thScene", "5thScene"};
        for (int level = 1; frames < kFrames; level = level % 25 + 1) {
            if (levels > 0) {
                engine::Statics::instance().set("Main.gameLevel", level);
                game.engine().loadSceneNow(scenes[(level - 1) / 5]);
            }
            app::PlayResult r = app::playLevel(game, 600);
            frames += r.frames;
            ++levels;
            if (levels == 1) start = heapInUse();
            peak = std::max(peak, heapInUse());
        }
        end = heapInUse();
    }
    state.counters["frames"] = double(frames);
    state.counters["levels"] = levels;
    state.counters["heap_start_kb"] = double(start) / 1024;
    state.counters["heap_end_kb"] = double(end) / 1024;
    state.counters["heap_peak_kb"] = double(peak) / 1024;
    state.counters["growth_kb"] = (double(end) - double(start)) / 1024;
}
BENCHMARK(BM_HeapOverLongPlay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// The front end's cost: a frame of a full scene (a few hundred sprites and a HUD) at 1280 x 720
// against a bare clear-and-present loop on the same renderer, in the same run; the art; and the
// time from starting the program to its first presented frame. Offscreen, software renderer.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "frame_vs_bare.h"
#include "platform/sdl/frontend.h"
#include "platform/ui/gui.h"
#include "support/demo_scene.h"

extern char** environ;

namespace {

// Shared by the benchmarks that need a live renderer. The engine is declared after the front end
// it is attached to, so it is destroyed first, while that front end still exists.
struct Stage {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "plimbo-bench-sdl";
    std::unique_ptr<engine::sdl::Frontend> fe;
    std::unique_ptr<engine::Engine> eng;
    sdldemo::DemoCounts counts;
    Stage() {
        engine::log::setLevel(engine::log::Level::Warning);
        std::filesystem::create_directories(dir);
        engine::sdl::FrontendOptions o;
        o.window.offscreen = true;
        o.window.size = engine::sdl::WindowState{1280, 720, false};
        fe = std::make_unique<engine::sdl::Frontend>(o);
        eng = std::make_unique<engine::Engine>(dir);
        fe->attach(*eng);
        counts = sdldemo::buildDemoScene(*eng, "base", 300);
    }
};

// Built on the first call and kept until the process exits, so a run filtered down to other
// benchmarks never opens the front end.
Stage& stage() {
    static Stage s;
    return s;
}

// CPU time of a scene frame and of a bare frame, interleaved so both see the same machine.
void BM_SceneFrameVsBareFrame(benchmark::State& state) {
    Stage& s = stage();
    engine::Gui gui;
    int frame = 0;
    // The lambda is one whole frame, present included, as frameVsBare expects. The frame counter
    // starts at 0 in each call of the benchmark, while the scene itself carries over from the
    // previous call.
    benchutil::frameVsBare(state, s.fe->window().renderer(), [&] {
        sdldemo::advanceDemo(*s.eng, frame++);
        s.fe->render(*s.eng);
        s.fe->runGui(*s.eng, gui);
        s.fe->present();
    });
    // Read once after the loop, so these are not averages over the iterations.
    state.counters["sprites"] = s.fe->renderer().stats().sprites;
    state.counters["widgets"] = s.fe->renderer().stats().widgets;
    state.counters["draw_calls"] = s.fe->renderer().stats().drawCalls;
}
// Manual time is required because frameVsBare reports only the scene part of each iteration;
// otherwise the bare frame would be counted in it.
BENCHMARK(BM_SceneFrameVsBareFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PaintAllArt(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::sdl::paintArt());
}
BENCHMARK(BM_PaintAllArt)->Unit(benchmark::kMillisecond);

void BM_PaintAllArtOneThread(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::sdl::paintArt(1));
}
BENCHMARK(BM_PaintAllArtOneThread)->Unit(benchmark::kMillisecond);

// The art is painted once, outside the loop. Each iteration times the making of a store and also
// its destruction, which happens at the end of the loop body.
void BM_PackAndUploadArt(benchmark::State& state) {
    Stage& s = stage();
    auto art = engine::sdl::paintArt();
    for (auto _ : state) {
        engine::sdl::TextureStore store(s.fe->window().renderer(), art);
        benchmark::DoNotOptimize(store.pageCount());
    }
}
BENCHMARK(BM_PackAndUploadArt)->Unit(benchmark::kMillisecond);

// Wall time from spawning sdl_first_frame to its "presented" line.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    char self[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the spare byte supply it. On failure len
    // is -1 and is clamped to 0, which leaves the bare name sdl_first_frame, looked up in the
    // working directory.
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    auto exe =
        (std::filesystem::path(std::string(self, size_t(std::max<ssize_t>(len, 0)))).parent_path() /
         "sdl_first_frame")
            .string();
    double inMain = 0, art = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The child's standard output becomes the write end of the pipe; its copy of the read end
        // is closed.
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        char* argv[] = {exe.data(), nullptr};
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ) != 0) {
            state.SkipWithError(("cannot start " + exe).c_str());
            return;
        }
        // The parent must drop its own write end, or fgets would never see the end of the file
        // when a child dies before printing its marker.
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[256];
        double ms = 0, artMs = 0;
        bool seen = false;
        while (std::fgets(line, sizeof line, out)) {
            if (std::string(line).rfind("presented", 0) == 0) {
                seen = true;
                break;
            }
            // A line such as "41.250 art 12.500" sets ms to 41.25 and artMs to 12.5; text that
            // does not begin with a number leaves both as they were.
            std::sscanf(line, "%lf art %lf", &ms, &artMs);
        }
        // Taken before the pipe is closed and the child is reaped, so the child's shutdown is not
        // part of the result.
        auto t1 = std::chrono::steady_clock::now();
        std::fclose(out);
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&fa);
        if (!seen) {
            state.SkipWithError("the child never presented a frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        inMain += ms, art += artMs;
    }
    state.counters["in_main_ms"] = inMain / double(state.iterations());
    state.counters["art_ms"] = art / double(state.iterations());
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

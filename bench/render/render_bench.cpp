// Drawing the real game: CPU time of a frame of "1stScene" during play at 1280x720, against a
// bare clear-and-present loop on the same renderer, measured in the same run.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "app/autoplay.h"
#include "app/game.h"
#include "platform/sdl/frontend.h"

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_RealSceneFrameVsBareFrame(benchmark::State& state) {
    engine::sdl::FrontendOptions fo;
    fo.window.offscreen = true;
    fo.window.size = engine::sdl::WindowState{1280, 720, false};
    engine::sdl::Frontend fe(fo);
    app::Options o;
    o.headless = true;
    o.scene = "1stScene";
    o.level = 12;
    o.dataDir = std::filesystem::temp_directory_path() / "plimbo-render-bench";
    app::Game game(o);
    auto& e = game.engine();
    fe.attach(e);
    game.start("1stScene");
    app::Autoplayer::of(e).setEnabled(true);
    for (int i = 0; i < 300; ++i) game.frame();  // into the run
    SDL_Renderer* r = fe.window().renderer();
    double scene = 0, bare = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        game.frame();
        fe.render(e);
        fe.runGui(e, game.gui());
        fe.present();
        double t1 = cpuSeconds();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        double t2 = cpuSeconds();
        scene += t1 - t0;
        bare += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    const auto n = double(state.iterations());
    state.counters["scene_ms"] = scene / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["ratio"] = bare > 0 ? scene / bare : 0;
    state.counters["draw_calls"] = fe.renderer().stats().drawCalls;
    state.counters["sprites"] = fe.renderer().stats().sprites;
}
BENCHMARK(BM_RealSceneFrameVsBareFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

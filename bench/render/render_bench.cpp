// Drawing the real game at 1280x720 on the software renderer, offscreen: CPU time of rendering
// and presenting a frame of play (the simulation and the autoplayer run outside the timing),
// side by side with a bare clear-and-present loop and one opaque full-screen copy, the least a
// frame with a picture on every pixel can cost. All three are measured in one loop, so they see
// the same machine.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "scene_run.h"

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct SceneCase {
    const char* scene;
    int level;
};

void BM_RenderAgainstFloor(benchmark::State& state, SceneCase c) {
    SceneRun run(c.scene, c.level, "plimbo-render-bench");
    auto& fe = run.frontend;
    auto& game = run.game;
    auto& e = run.engine();

    SDL_Renderer* r = fe.window().renderer();
    const int w = e.screen().width, h = e.screen().height;
    SDL_Texture* full =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xff3080c0u);
    SDL_UpdateTexture(full, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);

    // The scene's first frames also make the copies it keeps drawing; x_floor_settled leaves
    // them out, to show what a frame costs once the scene runs.
    constexpr int kSettled = 10;
    double scene = 0, bare = 0, floor = 0, settledScene = 0, settledFloor = 0;
    int frame = 0;
    for (auto _ : state) {
        game.frame();
        double t0 = cpuSeconds();
        run.draw();
        fe.present();
        double t1 = cpuSeconds();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        double t2 = cpuSeconds();
        SDL_RenderCopy(r, full, nullptr, nullptr);
        SDL_RenderPresent(r);
        double t3 = cpuSeconds();
        scene += t1 - t0, bare += t2 - t1, floor += t3 - t2;
        if (frame++ >= kSettled) settledScene += t1 - t0, settledFloor += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    SDL_DestroyTexture(full);
    const auto n = double(state.iterations());
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["scene_ms"] = scene / n * 1e3;
    state.counters["x_floor"] = floor > 0 ? scene / floor : 0;
    state.counters["x_bare"] = bare > 0 ? scene / bare : 0;
    state.counters["x_floor_settled"] = settledFloor > 0 ? settledScene / settledFloor : 0;
    state.counters["draw_calls"] = fe.renderer().stats().drawCalls;
    state.counters["sprites"] = fe.renderer().stats().sprites;
    state.counters["composed"] = fe.renderer().stats().composed;
    state.counters["direct"] = fe.renderer().stats().direct;
}
BENCHMARK_CAPTURE(BM_RenderAgainstFloor, base, SceneCase{"1stScene", 12})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_RenderAgainstFloor, night, SceneCase{"4thScene", 17})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_RenderAgainstFloor, rain, SceneCase{"2ndScene", 8})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

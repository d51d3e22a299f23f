#pragma once
// A drawn frame against a bare clear + present on the same renderer, measured in the same loop
// so that both see the same machine state. Reports scene_ms, bare_ms and their ratio.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>

namespace benchutil {

inline double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// drawFrame runs one whole frame of the scene, present included.
template <class DrawFrame>
void frameVsBare(benchmark::State& state, SDL_Renderer* r, DrawFrame drawFrame) {
    double scene = 0, bare = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        drawFrame();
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
}

}  // namespace benchutil

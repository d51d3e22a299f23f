// Blending a fog bank's row over opaque pixels: alpha changing every few pixels, as the rain
// world's three fog layers are over most of the screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/pixel_blend.h"

namespace {

void BM_BlendFogRow(benchmark::State& state) {
    constexpr int kWidth = 1280;
    std::vector<uint32_t> fog(kWidth), row(kWidth);
    for (int x = 0; x < kWidth; ++x) {
        const uint32_t a = 107 + uint32_t(x / 6 % 24);  // runs of ~6 pixels of one alpha
        fog[size_t(x)] = a << 24 | 0xa8b4c0u;
        row[size_t(x)] = 0xff304050u + uint32_t(x % 64);
    }
    for (auto _ : state) {
        engine::sdl::blendPixels(row.data(), fog.data(), kWidth);
        benchmark::DoNotOptimize(row.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}
BENCHMARK(BM_BlendFogRow);

// The same row from the fog's alphas alone, as a copy of one colour is drawn.
void BM_BlendFogAlphas(benchmark::State& state) {
    constexpr int kWidth = 1280;
    std::vector<uint8_t> alphas(kWidth);
    std::vector<uint32_t> row(kWidth);
    for (int x = 0; x < kWidth; ++x) {
        alphas[size_t(x)] = uint8_t(107 + x / 6 % 24);
        row[size_t(x)] = 0xff304050u + uint32_t(x % 64);
    }
    for (auto _ : state) {
        engine::sdl::blendColour(row.data(), alphas.data(), 0xa8b4c0u, kWidth);
        benchmark::DoNotOptimize(row.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}
BENCHMARK(BM_BlendFogAlphas);

}  // namespace

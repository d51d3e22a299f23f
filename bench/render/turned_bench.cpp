// Making turned copies of a raindrop picture (the rain world's squall turns the rain a half
// degree at a time, and each new turn is a new copy made on the frame that first draws it).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/sdl/art.h"
#include "platform/sdl/batch.h"
#include "platform/sdl/sized_copies.h"

namespace {

using namespace engine::sdl;
using engine::Vec2;

// The picture with the store's padding round it, in a page as wide as the art's.
struct Page {
    static constexpr int kPitch = 2048, kPad = 2;
    std::vector<uint32_t> pixels;
    Region region;
    explicit Page(const char* name, const char* atlas = "UI") {
        const Image img = paintOne(*findArt(atlas, name));
        const int h = img.height + 2 * kPad;
        pixels.assign(size_t(kPitch) * size_t(h), 0);
        for (int y = -kPad; y < img.height + kPad; ++y)
            for (int x = -kPad; x < img.width + kPad; ++x) {
                const Rgba p =
                    img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
                pixels[size_t(y + kPad) * kPitch + size_t(x + kPad)] =
                    uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
            }
        region.pixels = pixels.data() + kPad * kPitch + kPad;
        region.pitch = kPitch;
        region.width = img.width;
        region.height = img.height;
    }
};

void BM_TurnedRaindrop(benchmark::State& state) {
    Page page("rain1");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        SizedCopies copies(renderer);
        const float side = 205.5f, step = float(M_PI) / 360;
        int turn = 0;
        for (auto _ : state) {
            // A new turn every time, the tint of the rain world's drops.
            const float t = float(turn++ % 720) * step;
            const uint8_t alpha = uint8_t(255 - turn / 720);
            const Vec2 a{side * std::cos(t), side * std::sin(t)};
            const Vec2 b{side * std::sin(t), -side * std::cos(t)};
            const SizedCopy* c = copies.turned(page.region, a, b, {115, 217, 230, alpha});
            benchmark::DoNotOptimize(c);
            if (turn == 1) {
                size_t drawn = 0;
                for (const RowSpan& sp : c->spans)
                    drawn += size_t(sp.w);
                state.counters["pixels"] = double(c->width * c->height);
                state.counters["drawn"] = double(drawn);
            }
            copies.endFrame();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_TurnedRaindrop)->Unit(benchmark::kMicrosecond);

// The rain world's first frame makes its upright copies anew: the sky, the backdrop and the
// mountains stretched to the screen, with the world's tint.
struct UprightCase {
    const char* picture;
    int width, height;
    SDL_Color tint;
};

void BM_UprightCopy(benchmark::State& state, UprightCase c) {
    Page page(c.picture, "");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        SizedCopies copies(renderer);
        for (auto _ : state) {
            benchmark::DoNotOptimize(
                copies.upright(page.region, c.width, c.height, false, false, c.tint));
            state.PauseTiming();
            copies.clear();
            state.ResumeTiming();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK_CAPTURE(BM_UprightCopy, sky, UprightCase{"rain_sky", 1332, 771, {255, 255, 255, 255}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UprightCopy, backdrop,
                  UprightCase{"rain_background", 1749, 438, {179, 199, 224, 255}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UprightCopy, mountain,
                  UprightCase{"rain_mountain", 546, 409, {179, 199, 224, 255}})
    ->Unit(benchmark::kMicrosecond);

// The rain of a frame: a turned raindrop picture drawn 30 times over a 1280x720 frame, as
// the rain world's sheet of drops is.
void BM_DrawRain(benchmark::State& state) {
    Page page("rain1");
    constexpr int kW = 1280, kH = 720;
    std::vector<uint32_t> frame(size_t(kW) * kH, 0xff405060u);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        SizedCopies copies(renderer);
        const float side = 205.5f, t = 0.02f;
        const Vec2 a{side * std::cos(t), side * std::sin(t)};
        const Vec2 b{side * std::sin(t), -side * std::cos(t)};
        const SizedCopy* c = copies.turned(page.region, a, b, {115, 217, 230, 255});
        Batch batch(renderer);
        batch.setTarget({frame.data(), kW, kW, kH, SDL_PIXELFORMAT_RGB888});
        for (auto _ : state) {
            batch.beginHiding();
            for (int i = 0; i < 30; ++i) {
                const int x = i % 6 * 205, y = i / 6 * 205 - 200;
                const SDL_Rect whole{0, 0, kW, kH}, at{x, y, c->width, c->height};
                SDL_Rect in;
                if (!SDL_IntersectRect(&at, &whole, &in)) continue;
                batch.hold(*c, {in.x - x, in.y - y, in.w, in.h}, in);
            }
            batch.endHiding();
            benchmark::DoNotOptimize(frame.data());
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_DrawRain)->Unit(benchmark::kMicrosecond);

}  // namespace

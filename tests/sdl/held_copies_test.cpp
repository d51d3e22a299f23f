// Copies held and drawn together into the window's pixels (a band at a time, each leaving out
// what a later opaque one covers) must come out as the same copies drawn one by one, to the bit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/batch.h"
#include "platform/sdl/sized_copies.h"

namespace {

using engine::sdl::Batch;
using engine::sdl::PixelTarget;
using engine::sdl::Region;
using engine::sdl::SizedCopies;
using engine::sdl::SizedCopy;

constexpr int kW = 400, kH = 240;

struct Picture {
    std::vector<uint32_t> pixels;
    Region region;
    Picture(int w, int h, uint32_t (*paint)(int x, int y)) : pixels(size_t(w) * size_t(h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * size_t(w) + size_t(x)] = paint(x, y);
        region.pixels = pixels.data(), region.pitch = w, region.width = w, region.height = h;
    }
};

// An opaque backdrop of the whole view; a fog bank of one colour, see-through in wide gaps and
// opaque in places; a small picture of many colours; an opaque block large enough to hide.
uint32_t backdrop(int x, int y) {
    return 0xff000000u | uint32_t(x * 3 % 256) << 16 | uint32_t(y * 5 % 256) << 8 | uint32_t(x ^ y);
}
uint32_t fog(int x, int y) {
    if (x % 100 >= 60) return 0;  // gaps long enough to split a row's stretches
    const uint32_t a = (x + y) % 40 == 0 ? 255u : uint32_t(x * 7 + y) % 200;
    return a << 24 | 0xa8b4c0u;
}
uint32_t sprite(int x, int y) {
    return uint32_t(60 + x * 3) << 24 | uint32_t(x * 40) << 16 | uint32_t(y * 30) << 8 | 0x40u;
}
uint32_t block(int, int) {
    return 0xff204060u;
}

struct Draw {
    int picture;  // 0 backdrop, 1 fog, 2 sprite, 3 block
    SDL_Rect src, at;
};

struct Case {
    const char* label;
    std::vector<Draw> draws;
};

const SDL_Rect kWholeFog{0, 0, 320, 220};

const Case kCases[] = {
    {"fog over the backdrop",
     {{0, {0, 0, kW, kH}, {0, 0, kW, kH}}, {1, kWholeFog, {40, 10, 320, 220}}}},
    {"fog in two windows side by side",
     {{0, {0, 0, kW, kH}, {0, 0, kW, kH}},
      {1, {0, 0, 150, 220}, {40, 10, 150, 220}},
      {1, {150, 0, 170, 220}, {190, 10, 170, 220}}}},
    {"a sprite between the backdrop and the fog",
     {{0, {0, 0, kW, kH}, {0, 0, kW, kH}},
      {2, {0, 0, 6, 8}, {70, 40, 6, 8}},
      {1, kWholeFog, {40, 10, 320, 220}}}},
    {"fog past the backdrop's edge",
     {{0, {0, 0, 300, kH}, {0, 0, 300, kH}}, {1, kWholeFog, {40, 10, 320, 220}}}},
    {"an opaque block over the fog",
     {{0, {0, 0, kW, kH}, {0, 0, kW, kH}},
      {1, kWholeFog, {40, 10, 320, 220}},
      {3, {0, 0, 64, 32}, {100, 50, 64, 32}}}},
    {"fog over fog",
     {{0, {0, 0, kW, kH}, {0, 0, kW, kH}},
      {1, kWholeFog, {40, 10, 320, 220}},
      {1, {0, 0, 300, 200}, {70, 25, 300, 200}}}},
};

TEST(HeldCopies, DrawnTogetherAsOneByOne) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer};
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const Picture pictures[] = {
        {kW, kH, backdrop}, {320, 220, fog}, {6, 8, sprite}, {64, 32, block}};
    SizedCopies copies(renderer.get());
    const SizedCopy* made[4];
    for (int i = 0; i < 4; ++i) {
        const Region& r = pictures[i].region;
        made[i] = copies.upright(r, r.width, r.height, false, false, {255, 255, 255, 255});
        ASSERT_NE(made[i], nullptr);
    }
    ASSERT_FALSE(made[1]->alphas.empty()) << "the fog is to be drawn from its alphas";

    for (const Case& c : kCases) {
        auto draw = [&](bool together) {
            std::vector<uint32_t> target(size_t(kW) * kH, 0xff0000ffu);
            Batch batch(renderer.get());
            batch.setTarget(PixelTarget{target.data(), kW, kW, kH, SDL_PIXELFORMAT_RGB888});
            if (together) batch.beginHiding();
            for (const Draw& d : c.draws)
                batch.hold(*made[d.picture], d.src, d.at);
            batch.endHiding();
            return target;
        };
        const std::vector<uint32_t> one = draw(false), all = draw(true);
        for (size_t i = 0; i < one.size(); ++i)
            ASSERT_EQ(all[i], one[i]) << c.label << ": pixel " << i % kW << "," << i / kW;
    }
}

}  // namespace

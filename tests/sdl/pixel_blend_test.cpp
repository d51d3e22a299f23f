// Copies written straight into the window's pixels must come out as SDL's own blit makes them,
// to the bit, or a frame would look different depending on which way a copy went.
#include "platform/sdl/pixel_blend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// SDL's blended blit of `src` over `dst` (ARGB over 32-bit RGB, as the window surface is).
std::vector<uint32_t> sdlBlend(const std::vector<uint32_t>& src, std::vector<uint32_t> dst) {
    const int n = int(src.size());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(src.data()), n, 1, 32,
                                                        n * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d =
        SDL_CreateRGBSurfaceWithFormatFrom(dst.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(s, nullptr, d, nullptr);
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    return dst;
}

// Every alpha that takes its own path (none, the least, half either side, the most, full),
// over targets from black to white, in rows long enough for the four-pixel steps and a tail.
TEST(PixelBlend, MatchesSdlsBlitForEveryKindOfAlpha) {
    const uint32_t alphas[] = {0, 1, 2, 127, 128, 200, 254, 255};
    const uint32_t colours[] = {0x000000, 0xffffff, 0x123456, 0xff8001, 0x7f7f7f};
    std::vector<uint32_t> src, dst;
    for (uint32_t a : alphas)
        for (uint32_t s : colours)
            for (uint32_t d : colours) {
                src.push_back(a << 24 | s);
                dst.push_back(d);
            }
    for (size_t n : {src.size(), size_t(13), size_t(8), size_t(7), size_t(4), size_t(1)}) {
        std::vector<uint32_t> s(src.begin(), src.begin() + ptrdiff_t(n)),
            d(dst.begin(), dst.begin() + ptrdiff_t(n));
        const std::vector<uint32_t> want = sdlBlend(s, d);
        engine::sdl::blendPixels(d.data(), s.data(), int(n));
        for (size_t i = 0; i < n; ++i) {
            char where[96];
            std::snprintf(where, sizeof where, "row of %zu, pixel %zu: %08x over %08x", n, i, s[i],
                          dst[i]);
            EXPECT_EQ(d[i] & 0xffffffu, want[i] & 0xffffffu) << where;
        }
    }
}

// A run of see-through pixels among others leaves the target as it was, and opaque ones
// replace it, whatever their place in a four-pixel step.
TEST(PixelBlend, SeeThroughLeavesAndOpaqueReplaces) {
    std::vector<uint32_t> src = {0, 0, 0, 0, 0xff102030, 0, 0, 0x80ffffff, 0, 0xff405060};
    std::vector<uint32_t> dst(src.size(), 0x00abcdef);
    const std::vector<uint32_t> want = sdlBlend(src, dst);
    engine::sdl::blendPixels(dst.data(), src.data(), int(src.size()));
    for (size_t i = 0; i < src.size(); ++i)
        EXPECT_EQ(dst[i] & 0xffffffu, want[i] & 0xffffffu) << "pixel " << i;
    EXPECT_EQ(dst[0] & 0xffffffu, 0xabcdefu);
    EXPECT_EQ(dst[4] & 0xffffffu, 0x102030u);
}

// The wide path's sums are the one-pixel sums to the bit, the target's alpha byte included
// (composed views keep it), for every alpha in every place of a step of eight.
TEST(PixelBlend, WideRowsMatchOnePixelAtATime) {
    const uint32_t colours[] = {0x00000000, 0xffffffff, 0x80123456, 0x01ff8001, 0xfe7f7f7f};
    std::vector<uint32_t> src, dst;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t s : colours)
            for (uint32_t d : colours) {
                src.push_back(a << 24 | (s & 0xffffffu));
                dst.push_back(d ^ a * 0x010203u);
            }
    for (int shift : {0, 3}) {  // the steps of eight fall elsewhere in the row
        std::vector<uint32_t> got(dst.begin() + shift, dst.end());
        engine::sdl::blendPixels(got.data(), src.data() + shift, int(got.size()));
        for (size_t i = 0; i < got.size(); ++i) {
            const uint32_t want =
                engine::sdl::blendPixel(src[i + size_t(shift)], dst[i + size_t(shift)]);
            ASSERT_EQ(got[i], want) << "pixel " << i << " of a row shifted by " << shift;
        }
    }
}

// Pixels of one colour given by their alphas blend as the pixels themselves would.
TEST(PixelBlend, OneColourFromAlphasMatchesItsPixels) {
    constexpr uint32_t kRgb = 0xa4b6cfu;
    std::vector<uint8_t> alpha;
    std::vector<uint32_t> dst;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t d : {0x00000000u, 0xffffffffu, 0xff304050u}) {
            alpha.push_back(uint8_t(a));
            dst.push_back(d);
        }
    for (int shift : {0, 5}) {
        std::vector<uint32_t> got(dst.begin() + shift, dst.end());
        engine::sdl::blendColour(got.data(), alpha.data() + shift, kRgb, int(got.size()));
        for (size_t i = 0; i < got.size(); ++i) {
            const size_t j = i + size_t(shift);
            ASSERT_EQ(got[i], engine::sdl::blendPixel(uint32_t(alpha[j]) << 24 | kRgb, dst[j]))
                << "alpha " << int(alpha[j]) << " over " << std::hex << dst[j];
        }
    }
}

}  // namespace

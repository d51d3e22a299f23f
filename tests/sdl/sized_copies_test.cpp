// The stretches a copy is drawn by: every pixel that shows must be in one, opaque stretches
// must hold only opaque pixels, and see-through gaps are left out once they are long enough.
// A sparse picture keeps every pixel that shows when it is turned, and when SDL draws it.
#include "platform/sdl/sized_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::sdl::Region;
using engine::sdl::RowSpan;
using engine::sdl::SizedCopies;
using engine::sdl::SizedCopy;

// A software renderer on a small surface, for the copies to belong to.
struct Renderer {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target{
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        SDL_CreateSoftwareRenderer(target.get()), SDL_DestroyRenderer};
};

// A see-through picture with a few opaque dots, in a page with two pixels of padding round it.
struct DotPicture {
    static constexpr int kSize = 64, kPad = 2, kPitch = kSize + 2 * kPad;
    std::vector<uint32_t> page = std::vector<uint32_t>(size_t(kPitch) * kPitch, 0u);
    std::vector<std::pair<int, int>> dots{{0, 0}, {63, 0}, {31, 17}, {5, 50}, {63, 63}, {40, 62}};
    Region region;
    DotPicture() {
        for (auto [x, y] : dots)
            page[size_t(y + kPad) * kPitch + size_t(x + kPad)] = 0xff3060c0u;
        region.pixels = page.data() + kPad * kPitch + kPad;
        region.pitch = kPitch, region.width = kSize, region.height = kSize;
    }
};

uint32_t pixelOf(const SizedCopy& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
    for (uint32_t i = c.rowSpans[size_t(y)]; i < c.rowSpans[size_t(y) + 1]; ++i) {
        const RowSpan& sp = c.spans[i];
        if (x >= sp.x && x < sp.x + sp.w) return c.spanPixels()[sp.at + uint32_t(x - sp.x)];
    }
    return 0;
}

class TurnedDots : public ::testing::TestWithParam<float> {};

// The pixel under each dot's centre, drawn twice the picture's size, shows it.
TEST_P(TurnedDots, EveryDotShowsWhereItIsTurnedTo) {
    Renderer sdl;
    DotPicture pic;
    SizedCopies copies(sdl.renderer.get());
    const float turn = GetParam() * float(M_PI) / 180, side = 2.0f * DotPicture::kSize;
    const Vec2 a{side * std::cos(turn), side * std::sin(turn)};
    const Vec2 b{side * std::sin(turn), -side * std::cos(turn)};  // y down: towards the top
    const SizedCopy* c = copies.turned(pic.region, a, b, {255, 255, 255, 255});
    ASSERT_NE(c, nullptr);
    for (auto [x, y] : pic.dots) {
        // The dot's centre from the picture's bottom-left corner, along a and b.
        const float s = (float(x) + 0.5f) / DotPicture::kSize,
                    t = 1 - (float(y) + 0.5f) / DotPicture::kSize;
        const float px = a.x * s + b.x * t, py = a.y * s + b.y * t;
        const uint32_t p =
            pixelOf(*c, int(std::floor(px)) - c->offsetX, int(std::floor(py)) - c->offsetY);
        EXPECT_GT(p >> 24, 64u) << "dot " << x << "," << y << " turned " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedDots, ::testing::Values(0.5f, 3, 17, 45, 90, 135, 200, 300));

TEST(SparseCopy, DrawnBySdlShowsThePixelsOfItsStretches) {
    Renderer sdl;
    DotPicture pic;
    SizedCopies copies(sdl.renderer.get());
    const SizedCopy* c = copies.upright(pic.region, DotPicture::kSize, DotPicture::kSize, false,
                                        false, {255, 255, 255, 255});
    ASSERT_NE(c, nullptr);
    SDL_Texture* t = copies.texture(*c);
    ASSERT_NE(t, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl.renderer.get(), t, nullptr, nullptr);
    std::vector<uint32_t> got(size_t(DotPicture::kSize) * DotPicture::kSize);
    ASSERT_EQ(SDL_RenderReadPixels(sdl.renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   got.data(), DotPicture::kSize * 4),
              0);
    for (int y = 0; y < DotPicture::kSize; ++y)
        for (int x = 0; x < DotPicture::kSize; ++x)
            EXPECT_EQ(got[size_t(y) * DotPicture::kSize + size_t(x)] & 0xffffffu,
                      pic.region.pixels[y * DotPicture::kPitch + x] & 0xffffffu)
                << x << "," << y;
}

// A large copy is blended from its alphas alone only while every pixel that shows is of one
// colour: a single pixel of another would be drawn in the wrong colour.
TEST(OneColourCopy, KeepsItsAlphasOnlyWhenAllThatShowsIsOneColour) {
    constexpr int kSide = 300;  // over kOneColour pixels
    static_assert(kSide * kSide >= SizedCopies::kOneColour);
    struct Case {
        const char* label;
        uint32_t odd;  // the pixel at the centre
        bool kept;
    };
    const Case cases[] = {{"one colour, see-through between", 0x00000000u, true},
                          {"one pixel of another colour", 0x80ff0000u, false}};
    for (const Case& k : cases) {
        std::vector<uint32_t> pixels(size_t(kSide) * kSide);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 7 == 0 ? 0u : uint32_t(i % 256) << 24 | 0xdce4ecu;
        pixels[size_t(kSide / 2) * kSide + kSide / 2] = k.odd;
        Renderer sdl;
        SizedCopies copies(sdl.renderer.get());
        Region r;
        r.pixels = pixels.data(), r.pitch = kSide, r.width = kSide, r.height = kSide;
        const SizedCopy* c = copies.upright(r, kSide, kSide, false, false, {255, 255, 255, 255});
        ASSERT_NE(c, nullptr) << k.label;
        ASSERT_EQ(!c->alphas.empty(), k.kept) << k.label;
        if (!k.kept) continue;
        EXPECT_EQ(c->colour, 0xdce4ecu) << k.label;
        ASSERT_EQ(c->alphas.size(), c->argb.size()) << k.label;
        for (size_t i = 0; i < c->argb.size(); ++i)
            ASSERT_EQ(c->alphas[i], c->argb[i] >> 24) << k.label << ", pixel " << i;
    }
}

// A tint scales each channel by its own: c * t / 255, truncated, as SDL's modulated blits do.
// The row's length is no multiple of four, so the last pixels go the one-by-one way.
TEST(TintedCopy, ScalesEveryChannelByItsTint) {
    constexpr int kW = 259;
    std::vector<uint32_t> pixels(kW);
    for (int i = 0; i < kW; ++i)
        pixels[size_t(i)] = uint32_t(i % 256 * 13 % 256) << 24 | uint32_t(i % 256) << 16 |
                            uint32_t(255 - i % 256) << 8 | uint32_t(i * 7 % 256);
    const SDL_Color tints[] = {
        {254, 255, 255, 255}, {0, 128, 255, 1}, {179, 199, 224, 255}, {217, 230, 255, 115}};
    for (const SDL_Color& t : tints) {
        Renderer sdl;
        SizedCopies copies(sdl.renderer.get());
        Region r;
        r.pixels = pixels.data(), r.pitch = kW, r.width = kW, r.height = 1;
        const SizedCopy* c = copies.upright(r, kW, 1, false, false, t);
        ASSERT_NE(c, nullptr);
        const std::string label = "tint " + std::to_string(t.r) + "," + std::to_string(t.g) + "," +
                                  std::to_string(t.b) + "," + std::to_string(t.a);
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = pixels[size_t(x)];
            const uint32_t want = (p >> 24) * t.a / 255 << 24 | (p >> 16 & 0xff) * t.r / 255 << 16 |
                                  (p >> 8 & 0xff) * t.g / 255 << 8 | (p & 0xff) * t.b / 255;
            if (want >> 24 == 0) continue;  // see-through: in no stretch, never drawn
            ASSERT_EQ(pixelOf(*c, x, 0), want) << label << ", pixel " << x;
        }
    }
}

struct RowCase {
    const char* label;
    // One character a pixel: '.' see-through, 'o' opaque, '+' half.
    std::string row;
    std::vector<RowSpan> spans;
};

class Spans : public ::testing::TestWithParam<RowCase> {};

TEST_P(Spans, CoverWhatShowsAndSkipLongGaps) {
    const RowCase& c = GetParam();
    const int w = int(c.row.size());
    std::vector<uint32_t> pixels;
    for (char ch : c.row)
        pixels.push_back(ch == '.' ? 0u : ch == 'o' ? 0xff204060u : 0x80204060u);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SizedCopies copies(renderer);
        engine::sdl::Region r;
        r.pixels = pixels.data(), r.pitch = w, r.width = w, r.height = 1;
        const auto* copy = copies.upright(r, w, 1, false, false, {255, 255, 255, 255});
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->rowSpans.size(), 2u);
        std::vector<RowSpan> got(copy->spans.begin() + copy->rowSpans[0],
                                 copy->spans.begin() + copy->rowSpans[1]);
        ASSERT_EQ(got.size(), c.spans.size()) << c.label;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.spans[i].x) << c.label << ", stretch " << i;
            EXPECT_EQ(got[i].w, c.spans[i].w) << c.label << ", stretch " << i;
            EXPECT_EQ(got[i].opaque, c.spans[i].opaque) << c.label << ", stretch " << i;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

const std::string kSolid(SizedCopies::kSolid, 'o'), kGap(SizedCopies::kGap, '.');
const int S = SizedCopies::kSolid, G = SizedCopies::kGap;

INSTANTIATE_TEST_SUITE_P(
    Rows, Spans,
    ::testing::Values(
        RowCase{"nothing shows", "........", {}},
        RowCase{"a short gap stays in the stretch", "..+..+o.", {{2, 5, false}}},
        RowCase{"a long gap splits it", "+" + kGap + "+", {{0, 1, false}, {G + 1, 1, false}}},
        RowCase{"a long opaque stretch is copied on its own",
                "+" + kSolid + "+",
                {{0, 1, false}, {1, S, true}, {S + 1, 1, false}}},
        RowCase{"a short opaque stretch is blended with its neighbours", "+ooo+", {{0, 5, false}}},
        RowCase{"opaque to the row's end", ".." + kSolid, {{2, S, true}}}),
    [](const auto& info) {
        std::string n = info.param.label;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace

// The stretches a copy is drawn by: every pixel that shows must be in one, opaque stretches
// must hold only opaque pixels, and see-through gaps are left out once they are long enough.
#include "platform/sdl/sized_copies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::sdl::RowSpan;
using engine::sdl::SizedCopies;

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

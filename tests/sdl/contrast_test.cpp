// The night world's cats stand out from the world behind them.
#include <gtest/gtest.h>

#include "platform/sdl/art.h"
#include "support/contrast.h"

namespace {

using engine::sdl::Image;

double luminanceAt(const Image& img, int x, int y) {
    auto p = img.at(x, y);
    return support::luminance(p.r / 255.0, p.g / 255.0, p.b / 255.0);
}

TEST(NightCat, StandsOutFromTheHillsAndTreesBehindIt) {
    const Image cat = engine::sdl::paintOne(*engine::sdl::findArt("", "night_cat"));
    const Image back = engine::sdl::paintOne(*engine::sdl::findArt("", "night_background"));
    // The fur in the middle of the cat's body.
    const double fur = luminanceAt(cat, cat.width * 60 / 112, cat.height * 84 / 112);
    // The band of the backdrop the cats stand in front of: its lower part, hills and trees.
    double sum = 0;
    int n = 0;
    for (int y = back.height * 55 / 100; y < back.height; ++y)
        for (int x = 0; x < back.width; x += 2) {
            if (back.at(x, y).a < 128) continue;
            sum += luminanceAt(back, x, y);
            ++n;
        }
    ASSERT_GT(n, 0);
    EXPECT_GE(support::contrast(fur, sum / n), 3.0);
}

}  // namespace

// The art table: every name the game draws exists, sizes are known without painting, painting
// is repeatable, and what must tile does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/sdl/art.h"
#include "platform/sdl/batch.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/texture_store.h"

using namespace engine::sdl;

namespace {

// The lists of names that the game draws are checked against the art table, then the painted
// pictures themselves are checked: repeatable, not blank, cleanly cut into cells, and matching at
// the seam where they tile. The rest follows a picture on its way to the screen: packShelves
// places rectangles on pages, packArt fills the padding around them, and splitRepeats cuts a
// repeated range into single copies. Textures are looked up with an empty atlas name and sprites
// with "UI".
std::vector<std::string> expectedTextures() {
    std::vector<std::string> n = {"player",
                                  "coin",
                                  "coin_burst",
                                  "star_power",
                                  "gun_power",
                                  "heart_power",
                                  "bullet",
                                  "home_flag",
                                  "roof",
                                  "lower_roof",
                                  "gap",
                                  "base_bgtree",
                                  "base_tree",
                                  "base_cactus",
                                  "base_dragon",
                                  "base_fireball",
                                  "snow_cloud",
                                  "snow_penguin",
                                  "snow_yeti",
                                  "snow_iceball",
                                  "rain_obstacle1",
                                  "rain_obstacle2",
                                  "night_cat",
                                  "night_obstacle2",
                                  "beach_crab",
                                  "beach_turtle",
                                  "beach_scorpion",
                                  "beach_octopus",
                                  "prompt_bg",
                                  "prompt_game_bg",
                                  "prompt_back",
                                  "prompt_exit",
                                  "prompt_rateus",
                                  "prompt_exit_text",
                                  "prompt_more_games",
                                  "prompt_download_games"};
    // Each of the five worlds has the same four layers, which gives 20 names such as "base_sky"
    // and "beach_platform".
    for (const char* w : {"base", "snow", "rain", "night", "beach"})
        for (const char* t : {"_sky", "_background", "_mountain", "_platform"})
            n.push_back(std::string(w) + t);
    return n;
}

// These names are looked up in the "UI" atlas. The numbered series below start at 1 and include
// their upper end, so a series that grows in the game needs its bound raised here.
std::vector<std::string> expectedUiSprites() {
    std::vector<std::string> n = {"pause_play",
                                  "play_pause",
                                  "sound_on_button",
                                  "sound_off_button",
                                  "level-effect_off_1",
                                  "panel_bg",
                                  "button",
                                  "button_round",
                                  "close",
                                  "star_full",
                                  "star_empty",
                                  "heart",
                                  "coin_icon",
                                  "bullet_icon",
                                  "progress_bg",
                                  "progress_fg",
                                  "scroll_bg",
                                  "scroll_thumb",
                                  "lock",
                                  "glow",
                                  "icon_share",
                                  "icon_leaderboard",
                                  "icon_help",
                                  "icon_home",
                                  "icon_replay",
                                  "icon_next",
                                  "icon_store",
                                  "plus",
                                  "minus",
                                  "rain1",
                                  "rain2",
                                  "rain_3",
                                  "rain_4"};
    for (int i = 1; i <= 25; ++i)
        n.push_back("level_" + std::to_string(i));
    for (int i = 1; i <= 6; ++i)
        n.push_back("level-effect_" + std::to_string(i));
    for (int i = 1; i <= 10; ++i)
        n.push_back("character_" + std::to_string(i));
    // Steps by two: the names are the bare odd numbers "1", "3" and so on up to "15".
    for (int i = 1; i <= 15; i += 2)
        n.push_back(std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        n.push_back("zidev_cry_" + std::to_string(i));
    for (int i = 1; i <= 5; ++i)
        n.push_back("rainbow_effect_" + std::to_string(i));
    for (int i = 1; i <= 2; ++i)
        n.push_back("moon_stars_" + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        n.push_back("snow_effect_" + std::to_string(i));
    return n;
}

TEST(Art, EveryNameTheGameDrawsExistsOnceAndHasASize) {
    for (auto& n : expectedTextures())
        EXPECT_NE(findArt("", n), nullptr) << n;
    for (auto& n : expectedUiSprites())
        EXPECT_NE(findArt("UI", n), nullptr) << "UI/" << n;
    std::set<std::string> seen;
    for (auto& e : artTable()) {
        // The atlas is part of the key, so the same name may occur in two atlases but not twice in
        // one. insert reports false in second when the key was already there.
        EXPECT_TRUE(seen.insert(e.atlas + "/" + e.name).second) << "twice: " << e.name;
        EXPECT_GT(e.width, 0);
        EXPECT_GT(e.height, 0);
    }
    // An ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(artSize("player"));
    // This is 8 columns by 3 rows of 96 by 96 cells, the grid that the player sheet test below
    // cuts it into.
    EXPECT_EQ(*artSize("player"), engine::Vec2(768, 288));
    // The exit prompt places its faces at fixed points of an 800-wide frame and enlarges them by
    // 15%: the Back button at x 640 must still end inside the screen.
    EXPECT_LE(640 + 1.15f * artSize("prompt_back")->x, 800);
    EXPECT_TRUE(artSize("level_7")) << "UI sprites are found by name too";
    EXPECT_FALSE(artSize("no_such_picture"));
    EXPECT_EQ(guiTextureSizes()("prompt_game_bg"), engine::Vec2(640, 360));
}

TEST(Art, PaintingIsRepeatableAndFillsEveryPicture) {
    // The two calls differ in their argument, which must change neither the order of the pictures
    // nor a single pixel.
    auto a = paintArt(4), b = paintArt(1);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].entry, b[i].entry);
        // Compared inside EXPECT_TRUE so that a failure prints the picture's name and not two
        // whole pixel arrays.
        EXPECT_TRUE(a[i].image.pixels == b[i].image.pixels) << a[i].entry->name;
        int opaque = 0;
        for (auto& p : a[i].image.pixels)
            opaque += p.a > 0;
        // More than one pixel in fifty must have some alpha: a picture of 100 by 100 needs over
        // 200 of its 10000.
        EXPECT_GT(opaque, int(a[i].image.pixels.size()) / 50) << a[i].entry->name << " is blank";
    }
}

TEST(Art, EveryCellOfThePlayerSheetHasTheRunner) {
    const ArtEntry* e = findArt("", "player");
    Image img = paintOne(*e);
    // With the sheet at 768 by 288, both come to 96.
    const int cw = img.width / 8, ch = img.height / 3;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 8; ++col) {
            int opaque = 0, edge = 0;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    // Only pixels more than half opaque count, so a faint soft edge may reach the
                    // side of a cell without failing the test.
                    bool o = img.at(col * cw + x, row * ch + y).a > 128;
                    opaque += o;
                    // A frame that runs into its neighbour would show in the next cell.
                    if (o && (x == 0 || x == cw - 1)) ++edge;
                }
            // For a cell of 96 by 96 this asks for more than 1536 solid pixels, a sixth of its
            // area.
            EXPECT_GT(opaque, cw * ch / 6) << "cell " << col << "," << row;
            EXPECT_EQ(edge, 0) << "cell " << col << "," << row << " touches its side";
        }
}

TEST(Art, PicturesThatTileMeetThemselvesAtTheSeam) {
    for (auto& e : artTable()) {
        if (!e.tiles) continue;
        Image img = paintOne(e);
        double diff = 0;
        for (int y = 0; y < img.height; ++y) {
            // When the picture is repeated sideways, its last column stands directly beside its
            // first, so these two are compared row by row.
            Rgba l = img.at(0, y), r = img.at(img.width - 1, y);
            diff += std::abs(l.r - r.r) + std::abs(l.g - r.g) + std::abs(l.b - r.b) +
                    std::abs(l.a - r.a);
        }
        // The limit is on the average per row of the four channel differences added up. A picture
        // that is off by 10 in each channel on every row reaches 40 and fails.
        EXPECT_LT(diff / img.height, 40) << e.name << " shows a seam when repeated";
    }
}

// What filtering reads just outside a picture on its page: its own edge, or for a picture drawn
// repeated side by side, its other side; never its bottom row above its top (a dark line
// across the sky where a tiled backdrop's top edge is stretched).
TEST(Packing, ThePaddingRepeatsTheEdgeAndWrapsOnlySideways) {
    // The top colour is red with zero alpha. It must come back as red, so packing may not multiply
    // colours by their alpha or clear transparent pixels.
    const Rgba top{255, 0, 0, 0}, bottom{0, 0, 255, 255}, green{0, 255, 0, 255};
    for (bool tiles : {false, true}) {
        ArtEntry entry{.name = "t", .width = 3, .height = 2, .tiles = tiles};
        Image img(3, 2);
        for (int x = 0; x < 3; ++x) {
            img.at(x, 0) = top;
            img.at(x, 1) = bottom;
        }
        img.at(0, 1) = green;  // the bottom row: green on the left, blue on the right
        ArtPages pages = packArt({{&entry, img}}, 64);
        const PackedRect& at = pages.packed.at[0];
        // Rows are stepped by the page's real width, taken from the packed result and not from the
        // 64 asked for.
        const int pitch = pages.packed.pageSizes[0].first;
        // Coordinates count from the picture's own top left corner, so -1 and the picture's width
        // or height land in the padding.
        auto px = [&](int x, int y) {
            uint32_t v = pages.pixels[0][size_t(at.y + y) * size_t(pitch) + size_t(at.x + x)];
            // A packed pixel holds alpha in the top byte, then red, green and blue: opaque green
            // is 0xFF00FF00.
            return Rgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
        };
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(px(x, -1), top) << "above column " << x << (tiles ? ", tiled" : "");
            EXPECT_EQ(px(x, 2), px(x, 1)) << "below column " << x << (tiles ? ", tiled" : "");
        }
        // The bottom row reads green, blue, blue. Tiled, the pixel to the left comes from the far
        // end and is blue; otherwise the green edge is repeated.
        EXPECT_EQ(px(-1, 1), tiles ? bottom : green) << "left of it";
        EXPECT_EQ(px(3, 1), tiles ? green : bottom) << "right of it";
    }
}

TEST(Packing, RectanglesNeverOverlapAndStayInTheirPages) {
    std::vector<std::pair<int, int>> sizes;
    // The remainders give a fixed mix of widths from 1 to 200 and heights from 1 to 150, so a
    // failure can be repeated.
    for (int i = 0; i < 300; ++i)
        sizes.push_back({1 + (i * 37) % 200, 1 + (i * 53) % 150});
    sizes.push_back({700, 40});  // larger than a page: a page of its own
    const int page = 512, pad = 2;
    PackedPages p = packShelves(sizes, page, pad);
    for (size_t i = 0; i < sizes.size(); ++i) {
        // The page's own size is used, because the rectangle 700 wide lies on a page larger than
        // the 512 asked for.
        auto [pw, ph] = p.pageSizes[size_t(p.at[i].page)];
        EXPECT_GE(p.at[i].x - pad, 0);
        EXPECT_LE(p.at[i].x + sizes[i].first + pad, pw);
        EXPECT_LE(p.at[i].y + sizes[i].second + pad, ph);
        // Stopping at i looks at each pair once and skips comparing a rectangle with itself.
        for (size_t j = 0; j < i; ++j) {
            if (p.at[i].page != p.at[j].page) continue;
            // Two rectangles are apart when one ends before the other starts on either axis, with
            // padding counted for both. One at x 2 and 10 wide ends at 14 with its padding, so a
            // neighbour to its right starts at x 16 or later.
            bool apart = p.at[i].x + sizes[i].first + pad <= p.at[j].x - pad ||
                         p.at[j].x + sizes[j].first + pad <= p.at[i].x - pad ||
                         p.at[i].y + sizes[i].second + pad <= p.at[j].y - pad ||
                         p.at[j].y + sizes[j].second + pad <= p.at[i].y - pad;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

TEST(Repeats, RangesSplitAtWholeNumbers) {
    // The range a to b is in pictures, so 0 to 2.5 is two and a half copies. In a Span, s0 and s1
    // are shares of the whole range, and f0 and f1 the part of the picture shown there.
    struct Case {
        float a, b;
        std::vector<Span> want;
    };
    // For 0 to 2.5 one copy takes 1 / 2.5 = 0.4 of the range, and the half copy left over takes
    // the last 0.2. In the mirrored case the pieces come in rising picture order, so s runs
    // backwards from 1 to 0. A range of no length gives no pieces.
    const Case cases[] = {
        {0, 1, {{0, 1, 0, 1}}},
        {0.75f, 0.875f, {{0, 1, 0.75f, 0.875f}}},
        {1, 2, {{0, 1, 0, 1}}},
        {0, 2.5f, {{0, 0.4f, 0, 1}, {0.4f, 0.8f, 0, 1}, {0.8f, 1, 0, 0.5f}}},
        {0.5f, -0.5f, {{1, 0.5f, 0.5f, 1}, {0.5f, 0, 0, 0.5f}}},  // mirrored by a negative tiling
        {0.3f, 0.3f, {}},
    };
    for (const Case& c : cases) {
        Span out[8];
        // The 8 is the room in out, more than the three pieces of the longest case.
        int n = splitRepeats(c.a, c.b, out, 8);
        // An ASSERT, since a wrong count would make the loop read past the end of want.
        ASSERT_EQ(n, int(c.want.size())) << c.a << ".." << c.b;
        for (int i = 0; i < n; ++i) {
            // Compared with a tolerance because shares such as 0.4 have no exact float value.
            EXPECT_NEAR(out[i].s0, c.want[size_t(i)].s0, 1e-4) << c.a << ".." << c.b << " #" << i;
            EXPECT_NEAR(out[i].s1, c.want[size_t(i)].s1, 1e-4) << c.a << ".." << c.b << " #" << i;
            EXPECT_NEAR(out[i].f0, c.want[size_t(i)].f0, 1e-4) << c.a << ".." << c.b << " #" << i;
            EXPECT_NEAR(out[i].f1, c.want[size_t(i)].f1, 1e-4) << c.a << ".." << c.b << " #" << i;
        }
    }
}

}  // namespace

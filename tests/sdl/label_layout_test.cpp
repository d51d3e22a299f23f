// How labels lay their text out: an outline goes around the very lines the text is drawn in,
// also when the text wraps (the outlined glyphs are wider, so laid out on their own they broke
// into other lines and the label showed its text twice, out of step).
#include <gtest/gtest.h>

#include <cmath>

#include "sdl_fixture.h"

using namespace sdltest;

namespace {

constexpr Rgba kOutline{255, 0, 0, 255};

struct OutlineCase {
    const char* name;
    bool wrap;
    float width, fontSize;
};

class LabelOutline : public FrontendTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(LabelOutline, HugsTheTextItIsDrawnAround) {
    const OutlineCase& c = GetParam();
    open(640, 360);
    uiCamera(180);  // one UI unit per pixel
    auto* o = eng->createObject("Label");
    auto& label = o->add<engine::Label>();
    label.text = "A continue costs 2 hearts. Buy hearts with your coins in the store.";
    label.size = {c.width, 200};
    label.fontSize = c.fontSize;
    label.wrap = c.wrap;
    label.color = color(kWhite);
    label.outline = color(kOutline);
    Image img = frame();
    // Every pixel of pure outline colour lies next to a glyph pixel of the text.
    const int reach = int(c.fontSize / 12) + 2;
    auto glyph = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
        Rgba p = img.at(x, y);
        return p.g > 200 && p.b > 200;
    };
    int outline = 0, stray = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgba p = img.at(x, y);
            if (!(p.r > 200 && p.g < 40 && p.b < 40)) continue;
            ++outline;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = glyph(x + dx, y + dy);
            stray += !near;
        }
    EXPECT_GT(outline, 100) << "the outline is drawn";
    EXPECT_EQ(stray, 0) << "outline pixels away from the text: the outline has lines of its own";
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelOutline,
                         ::testing::Values(OutlineCase{"Wrapped", true, 540, 28},
                                           OutlineCase{"WrappedLarge", true, 520, 40},
                                           OutlineCase{"OneLine", false, 620, 18}),
                         [](const auto& i) { return std::string(i.param.name); });

// A text field's label shows what it wants while it is empty, faint, and the typed text after.
TEST_F(FrontendTest, AnEmptyLabelShowsItsHintFaint) {
    open(320, 180);
    uiCamera(90);
    auto* o = eng->createObject("Label");
    auto& label = o->add<engine::Label>();
    label.size = {300, 60};
    label.fontSize = 30;
    label.color = color(kWhite);
    label.hint = "Type your name";
    // How far the brightest pixel stands above the background.
    auto brightest = [&] {
        Image img = frame();
        int most = 0;
        for (auto& p : img.pixels)
            most = std::max(most, int(p.r));
        return most - int(img.at(0, 0).r);
    };
    label.hint.clear();
    const int nothing = brightest();
    label.hint = "Type your name";
    const int empty = brightest();
    label.text = "Zoe";
    const int typed = brightest();
    EXPECT_EQ(nothing, 0);
    EXPECT_GT(empty, 30) << "the hint shows";
    EXPECT_LT(empty, typed * 2 / 3) << "faint beside the typed text";
}

}  // namespace

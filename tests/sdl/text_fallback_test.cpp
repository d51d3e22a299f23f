// Names and texts in scripts the main font lacks come from the fallback font, run by run.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/text_cache.h"

namespace {

using engine::sdl::TextCache;
using engine::sdl::TextRun;

// The main font needs no guard, while the fallback font may be missing, so each test checks for
// the fallback first.
constexpr const char* kMain = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RunCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

class TextFallback : public ::testing::TestWithParam<RunCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(engine::sdl::kFallbackFont))
            GTEST_SKIP() << "no fallback font installed";
    }
};

TEST_P(TextFallback, CutsWhereTheFontChanges) {
    // Cutting into runs and measuring are both done here with a null renderer, so no SDL window or
    // target is needed.
    TextCache text(nullptr, kMain);
    EXPECT_EQ(text.runs(GetParam().text, 20), GetParam().runs);
}

// The flag in a run is true where the fallback font draws it. "Bob太郎!" changes font twice and so
// gives three runs, while bytes that are not UTF-8 stay in the main font's run, unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFallback,
    ::testing::Values(RunCase{"latin", "Bob", {{false, "Bob"}}},
                      RunCase{"accents_and_cyrillic", "Zoë Вы", {{false, "Zoë Вы"}}},
                      RunCase{"japanese", "報酬！", {{true, "報酬！"}}},
                      RunCase{"mixed", "Bob太郎!", {{false, "Bob"}, {true, "太郎"}, {false, "!"}}},
                      RunCase{"korean", "보상", {{true, "보상"}}},
                      RunCase{"broken_utf8", "a\xff\xe5", {{false, "a\xff\xe5"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFallbackMeasure, JapaneseIsFullWidthWithTheFallbackAndBoxesWithout) {
    if (!std::filesystem::exists(engine::sdl::kFallbackFont)) GTEST_SKIP();
    TextCache with(nullptr, kMain), without(nullptr, kMain, "");
    // Two ideographs at 20 px are two em wide; DejaVu's boxes are narrower.
    EXPECT_NEAR(with.measure("報酬", 20).x, 40, 2);
    // The limit of 34 lies below 38, the least the line above accepts, so the two widths can't be
    // confused.
    EXPECT_LT(without.measure("報酬", 20).x, 34);
    EXPECT_EQ(without.runs("報酬", 20), (std::vector<TextRun>{{false, "報酬"}}));
}

}  // namespace

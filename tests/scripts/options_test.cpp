// The command line: what each option sets, and every malformed or contradictory one refused with
// a message naming it.

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // a part of the error
};

// Cases print as their names.
void PrintTo(const BadArgs& c, std::ostream* os) {
    *os << c.name;
}

class BadOptions : public testing::TestWithParam<BadArgs> {};

TEST_P(BadOptions, AreRefusedWithTheOptionNamed) {
    const BadArgs& c = GetParam();
    try {
        app::parseOptions(c.args);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadOptions,
    testing::Values(
        BadArgs{"unknown", {"--bogus"}, "unknown option \"--bogus\""},
        BadArgs{"no_value", {"--script"}, "--script needs FILE"},
        BadArgs{"empty_data_dir", {"--data-dir", ""}, "--data-dir needs DIR, not an empty value"},
        BadArgs{"empty_screenshot", {"--screenshot", ""}, "--screenshot needs FILE.png"},
        BadArgs{
            "level", {"--level", "26"}, "--level needs a whole number from 1 to 25, not \"26\""},
        BadArgs{"frames", {"--frames", "1e300"}, "--frames needs a whole number"},
        BadArgs{"window", {"--window", "800"}, "--window needs WIDTHxHEIGHT"},
        BadArgs{"set", {"--set", "=1"}, "--set needs KEY=VALUE"},
        BadArgs{"foreign_level",
                {"--scene", "3rdScene", "--level", "12"},
                "--level 12 is played in scene 1stScene, not in --scene 3rdScene"},
        BadArgs{"script_frames", {"--script", "a", "--frames", "3"}, "--frames does not go"},
        BadArgs{"script_autoplay", {"--script", "a", "--autoplay"}, "--autoplay does not go"},
        BadArgs{"script_map", {"--script", "a", "--map", "m.png"}, "--map does not go"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Options, SetWhatTheySay) {
    auto o = app::parseOptions({"--scene", "1stScene", "--level", "12", "--frames", "30",
                                "--data-dir", "d", "--window", "800x600", "--set", "a=b", "-h"});
    EXPECT_EQ(o.scene, "1stScene");
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.sets, std::vector<std::string>{"a=b"});
    EXPECT_TRUE(o.help);

    // A level may be set for a scene that is no world (the menu starts it).
    EXPECT_EQ(app::parseOptions({"--scene", "HomeScreen", "--level", "12"}).level, 12);

    // A screenshot alone is of the first frame; with a script, of the script's end.
    EXPECT_EQ(app::parseOptions({"--screenshot", "x.png"}).frames, 1);
    auto scripted = app::parseOptions({"--script", "s", "--screenshot", "x.png"});
    EXPECT_FALSE(scripted.frames);
    EXPECT_TRUE(scripted.headless);
}

}  // namespace

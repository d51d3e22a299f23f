// The script parser on its own: text in, commands or the first bad line out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script.h"
#include "app/script_command.h"

namespace {

// Single script lines and whole scripts go through the app's parser, and the tests look at the
// commands that come out or at the error text. errorOf turns the ScriptFailure thrown by
// parseCommand into a string, so one parameterized test can walk the whole table of bad lines.
// Good lines are then checked argument by argument, by position. The last two tests cover
// parseScript and loadScript, which report a bad script through a returned error, or through a
// stream and a false result, so they need no catch.
std::string errorOf(const std::string& line) {
    try {
        app::parseCommand(line);
    } catch (const app::ScriptFailure& e) {
        return e.what();
    }
    // A line that is accepted gives an empty string. No expected message can be found in it, so a
    // bad line that slips through fails its case.
    return "";
}

struct BadLine {
    const char* name;
    std::string line;
    const char* message;  // a part of the error
};

// Cases print as their names.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

class BadLines : public testing::TestWithParam<BadLine> {};

TEST_P(BadLines, AreRefusedWithAMessageThatNamesTheProblem) {
    const BadLine& c = GetParam();
    std::string message = errorOf(c.line);
    // The message is searched, not compared whole, so a case pins only the part that matters:
    // "frames N must be a whole number from 0 to" leaves the upper limit open.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.line << "\ngave: " << message;
    // Only an excerpt of the line, however long the value.
    EXPECT_LT(message.size(), 250u) << message;
}

// 100000 brackets open and as many close, far beyond the limit of 64 levels. The two cases that
// use it also put a line of over 200000 characters through the length check on the message.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Parser, BadLines,
    testing::Values(
        BadLine{"frames_huge", "frames 1e300", "frames N must be a whole number from 0 to"},
        BadLine{"frames_negative", "frames -1", "frames N must be a whole number"},
        BadLine{"frames_fraction", "frames 2.5", "frames N must be a whole number"},
        BadLine{"seconds_huge", "seconds 1e18", "seconds S must be a number from 0 to"},
        BadLine{"seconds_nan", "seconds nan", "seconds S must be a number"},
        BadLine{"touch_far", "touch begin 1e9 0", "touch X must be a number"},
        BadLine{"touch_phase", "touch sideways 1 2",
                "touch needs begin|move|end, not \"sideways\""},
        BadLine{"screen_zero", "screen 0 480", "screen W must be a whole number from 1 to 16384"},
        BadLine{"seed_negative", "seed -1", "seed N must be a whole number"},
        BadLine{"key_unknown", "key space", "key needs jump|back"},
        BadLine{"comparison", "expect frame <> 1", "unknown comparison \"<>\""},
        BadLine{"state_part", "expect fram == 1", "unknown part \"fram\" of the state"},
        BadLine{"object_index", "expect objects[3].active == true", "objects needs an object"},
        BadLine{"bare_text", "expect scene == Boot", "\"Boot\" is not a JSON value"},
        BadLine{"huge_number", "expect frame == 1e999", "\"1e999\" holds a number out of range"},
        BadLine{"deep_static", "static Main.gameLevel " + kDeep, "nests deeper than 64 levels"},
        BadLine{"deep_expect", "expect frame == " + kDeep, "nests deeper than 64 levels"},
        BadLine{"long_text", "expect scene == " + std::string(5000, 'x'), "(5000 characters)"},
        BadLine{"date", "clock 2026-12-22X", "is not a date-time"},
        BadLine{"missing", "frames", "frames needs N (frames N)"},
        BadLine{"extra", "frames 1 2", "unexpected \"2\" at the end of the line (frames N)"},
        BadLine{"unknown", "jump", "unknown command \"jump\""},
        BadLine{"unclosed", "press \"UI Root", "unclosed quote"},
        BadLine{"quoted_setting", "setting NameId \"Zoe", "is not a JSON value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Parser, ReadsEachKindOfArgument) {
    auto press = app::parseCommand("press \"UI Root/Panel - SubmitBoard/closeBtn\"");
    EXPECT_EQ(press[0].text, "UI Root/Panel - SubmitBoard/closeBtn");

    // A quoted setting is a JSON string, kept as text even when it looks like a number.
    auto quoted = app::parseCommand(R"(setting NameId "Zoe \"Q\"")");
    // The escapes are decoded and the outer quotes dropped: the raw literal holds the backslashes,
    // the parsed text does not.
    EXPECT_EQ(quoted[1].text, "Zoe \"Q\"");
    EXPECT_TRUE(quoted[1].quoted);
    // Without quotes the value runs to the end of the line, so the space in it does not start
    // another argument.
    auto plain = app::parseCommand("setting NameId Zoe Q");
    EXPECT_EQ(plain[1].text, "Zoe Q");
    EXPECT_FALSE(plain[1].quoted);

    // Quotes and brackets keep a path one word.
    auto expect = app::parseCommand(
        R"(expect objects["UI Root/Panel - SubmitBoard/NameText"].text == "Enter Name")");
    // Unlike the path given to press, this one keeps its inner quotes and brackets as part of the
    // text.
    EXPECT_EQ(expect[0].text, R"(objects["UI Root/Panel - SubmitBoard/NameText"].text)");
    EXPECT_EQ(expect[2].json, "Enter Name");

    // A JSON value takes the rest of the line, so the spaces after the commas do not split the
    // array.
    auto array = app::parseCommand("static Main.LevelArray [1, 1, 0]");
    EXPECT_EQ(array[1].json, nlohmann::json::array({1, 1, 0}));

    // 1099511627776 is 2 to the power 40. The largest count itself is accepted.
    EXPECT_EQ(app::parseCommand("frames 1099511627776")[0].whole, app::kMostFrames);
    // The largest 64-bit value must arrive exactly. A double on the way would round it, since it
    // holds only 53 bits of precision.
    EXPECT_EQ(app::parseCommand("seed 18446744073709551615")[0].whole, UINT64_MAX);
    EXPECT_DOUBLE_EQ(app::parseCommand("swipe -3.5 120")[0].number, -3.5);
    // An argument left out still has its place in the list, with given false, so index 0 may be
    // read.
    EXPECT_FALSE(app::parseCommand("dump")[0].given);
    EXPECT_EQ(app::parseCommand("dump out dir/state.json")[0].text, "out dir/state.json");
}

TEST(Parser, AScriptIsRefusedWholeAtItsFirstBadLine) {
    auto good = app::parseScript(
        "# a comment\n"
        "\n"
        "frames 2   # two frames\n"
        "setting NameId \"# not a comment\"\r\n"
        "expect frame == 2");
    // The message is streamed only when the check fails, that is when error is set, so reading
    // through it here is sound.
    ASSERT_FALSE(good.error) << good.error->message;
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].line, 3);
    EXPECT_EQ(good.commands[1][1].text, "# not a comment");
    // The last line has no newline after it and is still read.
    EXPECT_EQ(good.commands[2].line, 5);

    auto bad = app::parseScript("frames 2\n# fine\nframes 3\nframes x\nframes 4\n");
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->line, 4);
    EXPECT_TRUE(bad.commands.empty());
}

TEST(Parser, AScriptFileThatCannotBeReadIsNamed) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "plimbo-parser-test";
    fs::create_directories(dir);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // loadScript opens the file.
    std::ofstream(dir / "bad.plimbo") << "frames 1\nfrimes 2\n";
    struct Case {
        fs::path file;
        std::string message;
    };
    for (const Case& c : {Case{dir / "missing.plimbo", "missing.plimbo: cannot be read"},
                          Case{dir, "is a folder, not a script"},
                          Case{dir / "bad.plimbo", "bad.plimbo:2: unknown command \"frimes\""}}) {
        std::ostringstream err;
        EXPECT_FALSE(app::loadScript(c.file.string(), err));
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so a failed case still
    // reaches this cleanup.
    fs::remove_all(dir);
}

}  // namespace

// What the diagnostics keep: bounded lists, texts cut to valid UTF-8 excerpts, nothing at all
// while recording is off.
#include <gtest/gtest.h>

#include "platform/core/diagnostics.h"

namespace {

using engine::Diagnostics;

// The name becomes part of the gtest test name, so it must be unique and made of letters, digits
// or underscores.
struct ExcerptCase {
    const char* name;
    std::string text;
    std::string kept;
};

// Ten bytes over the limit, which is the number the excerpt must report as cut.
const std::string kLong(Diagnostics::kMaxText + 10, 'a');
// A two-byte character straddling the cut: it goes whole or not at all.
const std::string kStraddle = std::string(Diagnostics::kMaxText - 1, 'a') + "\xC3\xA9" + "b";

class Excerpt : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(Excerpt, KeepsValidUtf8WithinTheLimit) {
    const ExcerptCase& c = GetParam();
    std::string got = Diagnostics::excerpt(c.text);
    EXPECT_EQ(got, c.kept);
    // nlohmann's dump() throws on invalid UTF-8, so this proves that the excerpt can be written
    // out as JSON.
    EXPECT_NO_THROW((void)nlohmann::json(got).dump()) << "the driver's dump can write it";
}

// kStraddle is kMaxText + 2 bytes long. A cut at the limit would split the two-byte character, so
// it goes too, and 3 bytes are reported: its two and the "b". The note about the cut comes on top
// of the limit. Each invalid byte turns into one U+FFFD (EF BF BD), so the three bytes of the
// surrogate give three. The literals are split after \xFF because a following "b" would be read as
// part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, Excerpt,
    ::testing::Values(
        ExcerptCase{"Short", "thanks, Zoë", "thanks, Zoë"},
        ExcerptCase{"Long", kLong, std::string(Diagnostics::kMaxText, 'a') + " [10 more bytes]"},
        ExcerptCase{"CutBetweenCharacters", kStraddle,
                    std::string(Diagnostics::kMaxText - 1, 'a') + " [3 more bytes]"},
        ExcerptCase{"StrayByte",
                    "a\xFF"
                    "b",
                    "a\xEF\xBF\xBD"
                    "b"},
        ExcerptCase{"TruncatedCharacter", "ok\xE2\x82", "ok\xEF\xBF\xBD\xEF\xBF\xBD"},
        ExcerptCase{"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        ExcerptCase{"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Diagnostics, ListsKeepTheLatestEntriesOnly) {
    Diagnostics d;
    const int extra = 10;
    // The frame number doubles as the entry's serial number, so the checks below can tell which
    // entries were dropped.
    for (int i = 0; i < int(Diagnostics::kMaxCalls) + extra; ++i) {
        d.call(i, "host", "op", nlohmann::json::array({i}));
        d.sound(i, "Coin", 1);
    }
    ASSERT_EQ(d.callList().size(), Diagnostics::kMaxCalls);
    ASSERT_EQ(d.soundList().size(), Diagnostics::kMaxSounds);
    // Frames 0 to 9 fell out at the front, which leaves frame 10 as the oldest.
    EXPECT_EQ(d.callList().front().frame, extra);
    // calls() is the JSON form of callList(): the newest entry is the last, with frame kMaxCalls +
    // 9.
    EXPECT_EQ(d.calls().back(), (nlohmann::json{{"frame", Diagnostics::kMaxCalls + extra - 1},
                                                {"to", "host"},
                                                {"op", "op"},
                                                {"args", {Diagnostics::kMaxCalls + extra - 1}}}));
}

TEST(Diagnostics, TextsInsideArgumentsAreExcerpts) {
    Diagnostics d;
    // kLong is 10 bytes over the limit and the stray \xFF makes it 11; that byte lies in the part
    // cut off.
    d.call(1, "http", "response", nlohmann::json::array({"u", 200, kLong + "\xFF"}));
    d.call(2, "analytics", "event", {{"name", "bad \xFF"}});
    EXPECT_EQ(d.callList()[0].args[2].get<std::string>().size(),
              Diagnostics::kMaxText + std::string(" [11 more bytes]").size());
    // The arguments are kept as a list holding one object, and the bad byte inside that object is
    // replaced as well.
    EXPECT_EQ(d.callList()[1].args, nlohmann::json::array({{{"name", "bad \xEF\xBF\xBD"}}}));
    EXPECT_NO_THROW((void)d.calls().dump());
}

TEST(Diagnostics, NothingIsKeptWhileRecordingIsOff) {
    Diagnostics d;
    // A new Diagnostics records from the start, as the tests above rely on; it has to be switched
    // off explicitly.
    d.setRecording(false);
    d.call(1, "host", "op", {});
    d.sound(1, "Coin", 1);
    EXPECT_TRUE(d.callList().empty());
    EXPECT_TRUE(d.soundList().empty());
}

}  // namespace

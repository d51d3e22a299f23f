// What the maker's server answers to a fill request, as the desktop networks read it: a fill,
// no fill, or a failed load for anything missing, malformed or too large.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/adsdk/creative.h"

namespace {

using engine::adsdk::AdFormat;
using engine::adsdk::FillAnswer;
using json = nlohmann::json;

// The valid answer from which most cases are made by changing one thing, so a failure can be laid
// to that change. The accent is in lower-case hex on purpose for the reader of these tests: both
// cases of letters must be accepted.
json goodFill() {
    return {{"fill", true},
            {"impression", "a1B2-c3_d4"},
            {"creative",
             {{"title", "Jump twice"},
              {"text", "A second swipe in mid-air clears the widest gaps."},
              {"background", "#0F2740"},
              {"foreground", "#FFFFFF"},
              {"accent", "#4fc3f7"},
              {"duration", 20},
              {"click", "https://plimbo.example/get"}}}};
}

// One answer, the format it was requested for and the kind it must be read as. The format matters
// because the same creative can be valid for a card and invalid for a video.
struct Case {
    const char* name;
    // A function rather than a value: each answer is built when its test runs, and lambdas without
    // captures convert to this pointer type.
    json (*answer)();
    AdFormat format;
    FillAnswer::Kind kind;
    const char* errorHas = "";  // part of the reason of a failed load
};

// Changes or adds a member of the creative only; cases about the outer object edit their own copy.
json with(const char* key, json value) {
    json j = goodFill();
    j["creative"][key] = std::move(value);
    return j;
}
// Characters of two bytes each: the limits count characters, not bytes.
std::string umlauts(int n) {
    // In UTF-8, 40 of these take 80 bytes and must still pass as a title of 40 characters; a limit
    // counted in bytes would refuse them.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\u00fc";
    return s;
}
// Removes the member altogether, which is not the same as sending it empty: an empty click is a
// fill, a missing one a failed load.
json without(const char* key) {
    json j = goodFill();
    j["creative"].erase(key);
    return j;
}

class FillAnswers : public ::testing::TestWithParam<Case> {};

// The answer is turned into text first, so the parser gets it in the form a server sends. For a
// failed load, the message must also name the member or limit at fault, which keeps a case from
// passing because of some other error.
TEST_P(FillAnswers, AreAFillNoFillOrAFailedLoadNamingTheMember) {
    const Case& c = GetParam();
    FillAnswer a = engine::adsdk::parseFillAnswer(c.answer().dump(), c.format);
    EXPECT_EQ(int(a.kind), int(c.kind)) << a.error;
    EXPECT_NE(a.error.find(c.errorHas), std::string::npos) << a.error;
}

// The limits are tested from both sides where it matters: a title of 40 characters is a fill and
// one of 41 fails. The duration counts only for a video: 0 fails for a rewarded ad but is ignored
// for an interstitial, and a rewarded ad without the member is still a fill.
const Case kCases[] = {
    {"Fill", goodFill, AdFormat::Rewarded, FillAnswer::Kind::Fill},
    {"NoFill",
     [] {
         // A refusal needs no impression and no creative.
         return json{{"fill", false}};
     },
     AdFormat::Banner, FillAnswer::Kind::NoFill},
    {"NoFillMember",
     [] {
         // Without the fill member the answer is a failed load, not a quiet "no fill".
         return json{{"impression", "x"}};
     },
     AdFormat::Banner, FillAnswer::Kind::Failed, "\"fill\""},
    {"NotAnObject", [] { return json::array({1}); }, AdFormat::Banner, FillAnswer::Kind::Failed,
     "object"},
    {"NoImpression",
     [] {
         // The impression lies outside the creative, where without() does not reach, so it is
         // removed here by hand.
         json j = goodFill();
         j.erase("impression");
         return j;
     },
     AdFormat::Interstitial, FillAnswer::Kind::Failed, "impression"},
    {"ImpressionWithASpace",
     [] {
         // The space is the only thing wrong; letters, digits, '-' and '_' pass in the valid
         // answer.
         json j = goodFill();
         j["impression"] = "a b";
         return j;
     },
     AdFormat::Interstitial, FillAnswer::Kind::Failed, "impression"},
    {"ImpressionOf65",
     [] {
         // Made of allowed characters only, so its length alone must cause the failure.
         json j = goodFill();
         j["impression"] = std::string(65, 'a');
         return j;
     },
     AdFormat::Interstitial, FillAnswer::Kind::Failed, "impression"},
    {"NoCreative",
     [] {
         json j = goodFill();
         j.erase("creative");
         return j;
     },
     AdFormat::Banner, FillAnswer::Kind::Failed, "creative"},
    {"NoTitle", [] { return without("title"); }, AdFormat::Banner, FillAnswer::Kind::Failed,
     "\"title\""},
    {"TitleOf40Umlauts", [] { return with("title", umlauts(40)); }, AdFormat::Banner,
     FillAnswer::Kind::Fill},
    {"TitleOf41Umlauts", [] { return with("title", umlauts(41)); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "40"},
    {"TitleOf41", [] { return with("title", std::string(41, 'x')); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "40"},
    {"TextOf121", [] { return with("text", std::string(121, 'x')); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "120"},
    {"TextWithANewline", [] { return with("text", "two\nlines"); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "control"},
    {"ColourByName", [] { return with("background", "blue"); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "background"},
    {"ShortColour", [] { return with("accent", "#FFF"); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "accent"},
    {"NoForeground", [] { return without("foreground"); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "foreground"},
    {"VideoOfZeroSeconds", [] { return with("duration", 0); }, AdFormat::Rewarded,
     FillAnswer::Kind::Failed, "duration"},
    {"VideoOf121Seconds", [] { return with("duration", 121); }, AdFormat::Rewarded,
     FillAnswer::Kind::Failed, "duration"},
    {"DurationAsText", [] { return with("duration", "15"); }, AdFormat::Rewarded,
     FillAnswer::Kind::Failed, "duration"},
    {"DurationIgnoredForACard", [] { return with("duration", 0); }, AdFormat::Interstitial,
     FillAnswer::Kind::Fill},
    {"VideoWithoutDuration", [] { return without("duration"); }, AdFormat::Rewarded,
     FillAnswer::Kind::Fill},
    {"NoClickThrough", [] { return with("click", ""); }, AdFormat::Banner, FillAnswer::Kind::Fill},
    {"NoClickMember", [] { return without("click"); }, AdFormat::Banner, FillAnswer::Kind::Failed,
     "\"click\""},
    {"ClickToAFile", [] { return with("click", "file:///etc/passwd"); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "click"},
    {"ClickWithASecondArgument", [] { return with("click", "https://a.example --x"); },
     AdFormat::Banner, FillAnswer::Kind::Failed, "click"},
    {"ClickWithoutHost", [] { return with("click", "https:///x"); }, AdFormat::Banner,
     FillAnswer::Kind::Failed, "click"},
};

// The case's name becomes the test's name, so it must be unique in the table and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Answers, FillAnswers, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Covers the values themselves, which the table above does not look at. It asks for a rewarded ad
// so that the duration of 20 is read. Colours become fractions of 255 with an alpha of 1:
// "#0F2740" is 15, 39 and 64, and "#4fc3f7" is 79, 195 and 247.
TEST(FillAnswer, AFillCarriesTheCreativeAsSent) {
    FillAnswer a = engine::adsdk::parseFillAnswer(goodFill().dump(), AdFormat::Rewarded);
    ASSERT_EQ(a.kind, FillAnswer::Kind::Fill);
    EXPECT_EQ(a.fill.impression, "a1B2-c3_d4");
    EXPECT_EQ(a.fill.creative.title, "Jump twice");
    EXPECT_EQ(a.fill.creative.duration, 20);
    EXPECT_EQ(a.fill.creative.click, "https://plimbo.example/get");
    EXPECT_EQ(a.fill.creative.background,
              (engine::Color{15 / 255.0f, 39 / 255.0f, 64 / 255.0f, 1}));
    EXPECT_EQ(a.fill.creative.accent, (engine::Color{79 / 255.0f, 195 / 255.0f, 247 / 255.0f, 1}));
}

// The padding alone is 65536 characters, so the answer is over the limit whatever the rest adds.
// The check on the message makes sure that the size was the reason.
TEST(FillAnswer, OverSixtyFourKibibytesIsAFailedLoad) {
    json j = goodFill();
    j["padding"] = std::string(64 * 1024, ' ');
    FillAnswer a = engine::adsdk::parseFillAnswer(j.dump(), AdFormat::Banner);
    EXPECT_EQ(a.kind, FillAnswer::Kind::Failed);
    EXPECT_NE(a.error.find("64 KiB"), std::string::npos) << a.error;
    // Text cut off in the middle must come back as a failed load; an exception from the JSON
    // parser would fail the test.
    EXPECT_EQ(engine::adsdk::parseFillAnswer("{\"fill\": tru", AdFormat::Banner).kind,
              FillAnswer::Kind::Failed);
}

}  // namespace

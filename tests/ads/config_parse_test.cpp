// The configuration answers as the ad engine reads them: ids separated by '#', an
// interstitial's type after '~', partial lists, white space, and the ids a format cannot use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdEngine.h"
#include "ads/ad_config.h"

namespace {

using Ids = std::vector<int>;

// A raw list as the server would send it and the ids that must come out of it.
struct IdsCase {
    const char* text;
    Ids ids;
};

class IdLists : public ::testing::TestWithParam<IdsCase> {};

// Reading stops at the first bad piece but keeps what came before: "1#x#3" gives 1, and the 3
// behind the x is lost.
TEST_P(IdLists, AreReadUpToTheFirstPieceThatIsNotANumber) {
    Ids got;
    ads::parseIds(GetParam().text, got);
    EXPECT_EQ(got, GetParam().ids) << "\"" << GetParam().text << "\"";
}

// White space around a number is accepted, inside a piece it is not: " 3 #\t5\r\n" gives 3 and 5,
// while "3 5#1" gives nothing. One sign is allowed, two are not. A number too large for an int
// ends the list like any other bad piece, so "3#99999999999#1" gives just 3. Repeats are kept.
INSTANTIATE_TEST_SUITE_P(Answers, IdLists,
                         ::testing::Values(IdsCase{"3#5", {3, 5}}, IdsCase{"3", {3}},
                                           IdsCase{"", {}}, IdsCase{"1#x#3", {1}},
                                           IdsCase{"x#3", {}}, IdsCase{"3#", {3}},
                                           IdsCase{"#3", {}}, IdsCase{" 3 #\t5\r\n", {3, 5}},
                                           IdsCase{"+3#-1", {3, -1}}, IdsCase{"3 5#1", {}},
                                           IdsCase{"3#+-1", {3}}, IdsCase{"3#3#1", {3, 3, 1}},
                                           IdsCase{"3#99999999999#1", {3}}, IdsCase{"0x3#1", {}}));

// When used is false, type holds the value the caller started with and ids is empty.
struct InterCase {
    const char* text;
    bool used;  // the type was read
    int type;
    Ids ids;
};

class InterstitialAnswers : public ::testing::TestWithParam<InterCase> {};

TEST_P(InterstitialAnswers, TakeTheTypeAfterTheLastTildeAndTheIdsBeforeTheFirst) {
    const InterCase& c = GetParam();
    // Starts at 1 so that an answer without a readable type can be seen to leave it alone; the
    // return value separates that from a type of 1 that was really read.
    int type = 1;
    Ids got;
    EXPECT_EQ(ads::parseInterstitial(c.text, type, got), c.used) << "\"" << c.text << "\"";
    EXPECT_EQ(type, c.type) << "\"" << c.text << "\"";
    EXPECT_EQ(got, c.ids) << "\"" << c.text << "\"";
}

// In "3~1~2" the ids come from "3" and the type from "2"; the middle part is ignored. If the type
// cannot be read the ids are dropped too, as in "3#1~x". A type with no ids before it, as in "~1",
// is still used.
INSTANTIATE_TEST_SUITE_P(
    Answers, InterstitialAnswers,
    ::testing::Values(InterCase{"3#1#5~1", true, 1, {3, 1, 5}},
                      InterCase{"6#3#5~2", true, 2, {6, 3, 5}},
                      InterCase{"3#1", false, 1, {}},  // no '~': the whole text is the type
                      InterCase{"2", true, 2, {}}, InterCase{"~1", true, 1, {}},
                      InterCase{"3#1~x", false, 1, {}}, InterCase{"3#1~", false, 1, {}},
                      InterCase{"3~1~2", true, 2, {3}}, InterCase{"3#x#1~ 2 ", true, 2, {3}},
                      InterCase{"", false, 1, {}}, InterCase{"5#1~0", true, 0, {5, 1}}));

// One list and what must be left of it for each of the three formats.
struct FilterCase {
    Ids list;
    Ids banner, interstitial, rewarded;  // what each format keeps of it
};

class Filtering : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filtering, KeepsOnlyTheFormatsNetworksInOrderWithRepeats) {
    const FilterCase& c = GetParam();
    // Pairs the engine's own table of supported networks with the expected result, so a change to
    // one of those tables shows up here.
    struct {
        std::span<const int> supported;
        const Ids& want;
    } formats[] = {{AdEngine::BannersdkArray, c.banner},
                   {AdEngine::FullsdkArray, c.interstitial},
                   {AdEngine::RewardedsdkArray, c.rewarded}};
    for (auto& f : formats) {
        // Each format filters a fresh copy, because removeUnsupported() edits the list in place.
        Ids got = c.list;
        ads::removeUnsupported(got, f.supported);
        EXPECT_EQ(got, f.want);
    }
}

// From 1, 4, 1, 7, 3 the banner keeps just 3, while the other two formats keep 1, 1, 3: order and
// repeats survive. In these lists 5 is dropped for rewarded ads and 1 for banners.
INSTANTIATE_TEST_SUITE_P(Lists, Filtering,
                         ::testing::Values(FilterCase{{6, 3, 5}, {3, 5}, {3, 5}, {3}},
                                           FilterCase{{4, 6}, {}, {}, {}},
                                           FilterCase{{1, 4, 1, 7, 3}, {3}, {1, 1, 3}, {1, 1, 3}},
                                           FilterCase{{5, 5, 2, -3, 3}, {5, 5, 3}, {5, 5, 3}, {3}},
                                           FilterCase{{}, {}, {}, {}}));

}  // namespace

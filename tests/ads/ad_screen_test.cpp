// What a player can do with a full-screen ad: close a card once it has shown 3 s, skip a video
// (no reward) or watch it to its end, and click through when the ad has an address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adsdk/ad_screen.h"

namespace {

using engine::adsdk::AdFormat;
using engine::adsdk::AdScreen;

// The screen with one ad up at t = 0 and a log of the reports it gave.
struct Shown {
    AdScreen screen;
    std::vector<std::string> reports;

    // The report lambdas hold this, so a Shown must stay where it was built and not be copied or
    // moved. An empty click makes an ad without an address.
    explicit Shown(AdFormat format, std::string click = "https://plimbo.example/get",
                   double duration = 15) {
        engine::adsdk::FullscreenAd ad;
        ad.request.format = format;
        ad.fill.creative.click = std::move(click);
        ad.fill.creative.duration = duration;
        engine::adsdk::FullscreenReports r;
        r.clicked = [this] { reports.push_back("clicked"); };
        r.completed = [this] { reports.push_back("completed"); };
        // The flag passed to closed is kept in the log as two different words, so a test can tell
        // a finished ad from one that was cut short.
        r.closed = [this](bool done) { reports.push_back(done ? "closed" : "closed early"); };
        screen.show(ad, r);
    }
};

// Checks both sides of the limit: at 2.9 s the close is refused with a reason and the card stays
// up, at exactly 3.0 s it is accepted. A card closed this way reports "closed", not "closed
// early", and no "completed".
TEST(AdScreen, ACardClosesOnlyOnceItHasShownThreeSeconds) {
    Shown s(AdFormat::Interstitial);
    std::string why;
    EXPECT_FALSE(s.screen.close(2.9, &why));
    EXPECT_NE(why.find("3 s"), std::string::npos) << why;
    EXPECT_TRUE(s.screen.busy());
    EXPECT_FALSE(s.screen.skip(2.9)) << "a card has nothing to skip";
    EXPECT_TRUE(s.screen.close(3.0));
    EXPECT_FALSE(s.screen.busy());
    EXPECT_EQ(s.reports, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(s.screen.close(4, &why)) << "nothing is left to close";
}

// One run of a 15 s rewarded video: the calls made on it, in order of time, and the exact log they
// must leave.
struct VideoCase {
    const char* name;
    std::vector<std::pair<double, std::string>> steps;  // at t: update, skip, close, finish
    std::vector<std::string> reports;
};

class Video : public ::testing::TestWithParam<VideoCase> {};

// The return values of the steps are ignored, so a refused step shows itself just by adding
// nothing to the log.
TEST_P(Video, EarnsItsCompletionOnlyByRunningToItsEnd) {
    Shown s(AdFormat::Rewarded, "", 15);
    for (auto& [t, step] : GetParam().steps) {
        // Words other than update, skip and close fall through to finish, so a new kind of step
        // needs its own branch here.
        if (step == "update")
            s.screen.update(t);
        else if (step == "skip")
            s.screen.skip(t);
        else if (step == "close")
            s.screen.close(t);
        else
            s.screen.finish(t);
    }
    EXPECT_EQ(s.reports, GetParam().reports);
}

// In RunToItsEndThenClosed the update at 14.9 reports nothing, the one at 15 reports "completed",
// and the update and skip at 16 add nothing more; the close at 17 then gives "closed".
// FinishedAfterItsEnd shows that finish does not report a completion twice: 15 has already given
// it, so 20 adds only "closed".
INSTANTIATE_TEST_SUITE_P(
    Steps, Video,
    ::testing::Values(
        VideoCase{"SkippedHalfway", {{7, "update"}, {7.5, "skip"}}, {"closed early"}},
        VideoCase{"NotClosableWhileRunning", {{14.9, "update"}, {14.9, "close"}}, {}},
        VideoCase{"RunToItsEndThenClosed",
                  {{14.9, "update"}, {15, "update"}, {16, "update"}, {16, "skip"}, {17, "close"}},
                  {"completed", "closed"}},
        VideoCase{"FinishedByTheDriver", {{1, "finish"}}, {"completed", "closed"}},
        VideoCase{
            "FinishedAfterItsEnd", {{15, "update"}, {20, "finish"}}, {"completed", "closed"}}),
    [](const auto& i) { return std::string(i.param.name); });

// A refused click must leave the log empty and give a reason.
TEST(AdScreen, AClickGoesThroughOnlyWhenTheAdHasAnAddress) {
    Shown with(AdFormat::Interstitial);
    EXPECT_TRUE(with.screen.click());
    EXPECT_EQ(with.reports, (std::vector<std::string>{"clicked"}));
    EXPECT_TRUE(with.screen.busy()) << "a click leaves the card up";

    Shown without(AdFormat::Interstitial, "");
    std::string why;
    EXPECT_FALSE(without.screen.click(&why));
    EXPECT_TRUE(without.reports.empty());
    EXPECT_FALSE(why.empty());
}

// The closed report calls show() while close() is still running. The screen must therefore let go
// of the old ad before it reports; clearing it afterwards would take the new ad down and the last
// check would fail.
TEST(AdScreen, AReportMayPutTheNextAdUpAtOnce) {
    AdScreen screen;
    int shown = 0;
    engine::adsdk::FullscreenReports r;
    r.closed = [&](bool) {
        ++shown;
        // The new ad is given no reports, so this lambda is not entered again and shown stays at
        // 1.
        screen.show({}, {});  // the next walk's ad, from inside the report
    };
    engine::adsdk::FullscreenAd ad;
    ad.request.format = AdFormat::Interstitial;
    screen.show(ad, r);
    ASSERT_TRUE(screen.close(3));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(screen.busy()) << "the new ad stays; closing the old one did not take it down";
}

}  // namespace

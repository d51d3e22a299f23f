// The ad engine's start-up from the server's answers: the list each format keeps, the network
// in use, the interstitial's type and whether network 3 is set up; and the probe's marker.
#include "ads/AdEngine.h"
#include "ads_fixture.h"

namespace adstest {
namespace {

// One answer for one format and the engine's state afterwards.
struct Answer {
    const char* name;
    const char* format;  // banner, inter, reward
    bool transferOk;
    const char* text;
    std::vector<int> list;
    // The network in use after the answer; it still has a value when the list ends up empty.
    int id;
    int type;  // fulladType afterwards
    // Whether network 3 must have received an initialize call.
    bool net3;
};

class Configuration : public AdsGame, public ::testing::WithParamInterface<Answer> {};

// Each case starts from a fresh launch and feeds a single answer, so the other formats have no
// list from the test.
TEST_P(Configuration, SetsTheListTheNetworkAndTheType) {
    const Answer& a = GetParam();
    launch();
    AdEngine& e = adEngine();
    // A good transfer goes in through answerConfiguration(). A failed one stops the banner's
    // waiting routine and is handed to the handler directly with its flag false; the text is still
    // passed, to show that it is not read.
    if (a.transferOk) {
        e.answerConfiguration(a.format, a.text);
    } else {
        e.stopRoutine("WaitForRequestBanner");
        e.handleConfiguration(a.format, false, a.text);
    }
    const std::string f = a.format;
    // Any format other than banner and inter is taken as rewarded, here and in the id below.
    const auto& list = f == "banner"  ? e.bannerPriority
                       : f == "inter" ? e.fulladPriority
                                      : e.videoadPriority;
    const int id = f == "banner" ? e.bannerId : f == "inter" ? e.fullAdId : e.rewardAdId;
    EXPECT_EQ(list, a.list);
    EXPECT_EQ(id, a.id);
    EXPECT_EQ(e.fulladType, a.type);
    // Judged by the recorded calls to the network, not by a flag in the engine.
    EXPECT_EQ(!calls("net3", "initialize").empty(), a.net3);
}

// "6#3#5~2" loses 6, which interstitials do not support, so 3 is first and becomes the network in
// use, with type 2. "4#6" loses both ids, yet 3 stays in use and network 3 is set up; an empty
// banner answer leaves 3 in use without setting it up. "5#3" puts 5 in use, and having 3 further
// down the list does not set network 3 up.
INSTANTIATE_TEST_SUITE_P(
    Answers, Configuration,
    ::testing::Values(Answer{"InterstitialTypeTwo", "inter", true, "6#3#5~2", {3, 5}, 3, 2, true},
                      Answer{"BannerOfUnknownIds", "banner", true, "4#6", {}, 3, 1, true},
                      Answer{"EmptyBanner", "banner", true, "", {}, 3, 1, false},
                      Answer{"FailedBannerTransfer", "banner", false, "3#5", {}, 3, 1, false},
                      Answer{"RewardedStopsAtGarbage", "reward", true, "1#x#3", {1}, 1, 1, false},
                      Answer{"InterstitialWithoutTilde", "inter", true, "3#1", {}, 3, 1, false},
                      Answer{"InterstitialTypeOnly", "inter", true, "2", {}, 3, 2, false},
                      Answer{"HostBannerFirst", "banner", true, "5#3", {5, 3}, 5, 1, false},
                      Answer{"RewardedOfNetworkOne", "reward", true, "1", {1}, 1, 1, false}),
    [](const auto& i) { return std::string(i.param.name); });

// The banner is asked for twice. After the marker the engine turns blank and the host shows
// nothing; after an ordinary probe answer the same call brings the banner up. Over both calls the
// host gets setAdLayout once, with 0 and 0.
TEST_F(AdsGame, TheProbesMarkerKeepsTheHostsBannerBlank) {
    launch();
    run(R"(
ads probe "https://play.google.com/store/apps/developer?id=Vostrel+Games"
ads config banner "5"
call AdEngine UnHideAds
expect ads.engine.nativeAdBlank == true
expect ads.host.bannerShown == false
ads probe "ok"
call AdEngine UnHideAds
expect ads.host.bannerShown == true
)");
    ASSERT_EQ(calls("host", "setAdLayout").size(), 1u);
    EXPECT_EQ(calls("host", "setAdLayout")[0], nlohmann::json::array({0, 0}));
}

// Each recorded POST holds its address at [0] and at [1] a list of name and value pairs, so
// posts[i][1][6][1] is the value of the seventh field, the language.
TEST_F(AdsGame, TheRequestsCarryTheDeviceFactsInOrder) {
    launch();
    run("frames 1");
    auto posts = calls("http", "POST");
    // Has to be an ASSERT, as the loop indexes the first three posts; further ones are allowed.
    ASSERT_GE(posts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const char* endpoint[] = {"banner.aspx", "inter.aspx", "reward.aspx"};
        EXPECT_TRUE(posts[i][0].get<std::string>().ends_with(endpoint[i])) << posts[i][0];
        std::vector<std::string> names;
        for (auto& field : posts[i][1])
            names.push_back(field[0]);
        // Compares the whole list of names, so an added, missing or reordered field fails the
        // test.
        EXPECT_EQ(names, (std::vector<std::string>{"id", "AppId", "appver", "osver", "model",
                                                   "appname", "language"}));
        EXPECT_EQ(posts[i][1][0][1], eng().device().uniqueIdentifier);
        EXPECT_EQ(posts[i][1][1][1], "1116");
        EXPECT_EQ(posts[i][1][6][1], eng().device().systemLanguage);
    }
}

}  // namespace
}  // namespace adstest

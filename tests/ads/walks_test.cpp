// The walks of the mediation, played out through the headless driver: each network answers as
// the script says, and the engine's ids, the prompts and what is on screen follow.
#include "ads_fixture.h"

namespace adstest {
namespace {

// One walk is a script that holds both the networks' answers and the expectations, so a new case
// needs only a new row in the table.
struct Walk {
    const char* name;
    const char* script;
    // Settings handed to the launch, for what must hold from the start, such as a device without a
    // connection. Most rows leave it out and get an empty list.
    std::vector<std::string> sets = {};
};

class Walks : public AdsGame, public ::testing::WithParamInterface<Walk> {};

// The body checks nothing by itself: the expect lines of the script are the test. Each row gets a
// launch of its own, so no walk depends on the one before it.
TEST_P(Walks, FollowTheNetworksAnswers) {
    launch("HomeScreen", GetParam().sets);
    run(GetParam().script);
}

// A list is tried from left to right. With "3#1#5" a failure of network 3 moves the id to 1, a
// failure of 1 moves it to 5, and 5 is the host's own card, which needs no answer from the script.
// An interstitial or rewarded list that runs out ends there, while the banner's wraps round: with
// "3#5" its index goes 0, 1, 0. An interstitial list ending in "~2" makes fullAd play a rewarded
// video, which earns nothing even when watched to its end. Most answers are followed by a frame or
// two before the expectations, so that the engine can act on them.
const Walk kWalks[] = {
    {"InterstitialEndsAtTheHostAlternatingItsCards", R"w(
ads config inter "3#1#5~1"
ads init ok
frames 2
call AdEngine fullAd
frames 1
expect ads.prompts.interLoading == true
ads 3 interstitial fail
frames 1
expect ads.engine.fullAdId == 1
expect ads.screen.waiting == ["1 interstitial"]
ads 1 interstitial fail
frames 1
expect ads.engine.fullAdId == 5
expect ads.host.interstitialShown == true
expect ads.host.interstitialAlternate == false
expect ads.prompts.interLoading == false
call AdEngine fullAd
ads 3 interstitial fail
frames 1
ads 1 interstitial fail
frames 1
expect ads.host.interstitialAlternate == true
expect ads.engine.is_alternate_ads == false
)w"},
    {"InterstitialOfOneFailingNetworkShowsNothing", R"w(
ads config inter "3~1"
ads init ok
frames 2
call AdEngine fullAd
frames 1
expect ads.prompts.interLoading == true
ads 3 interstitial fail
frames 1
expect ads.prompts.interLoading == false
expect ads.screen.fullscreen == null
expect ads.host.interstitialShown == false
)w"},
    {"InterstitialFromTheSecondNetworkShowsItsCard", R"w(
ads config inter "3#1~1"
ads init ok
frames 2
call AdEngine fullAd
ads 3 interstitial fail
frames 1
ads 1 interstitial fill
frames 1
expect ads.screen.fullscreen.network == 1
expect ads.screen.fullscreen.format == "interstitial"
expect ads.prompts.interLoading == false
expect ads.engine.net1InterstitialReady == false
seconds 3
ads close
expect ads.screen.fullscreen == null
)w"},
    {"RewardedListUsedUpEndsInTheSorryPrompt", R"w(
ads config reward "3#1"
ads init ok
frames 2
press btn_reward
frames 1
expect ads.prompts.loading == true
ads 3 rewarded fail
frames 1
expect ads.engine.rewardAdId == 1
expect ads.prompts.loading == true
ads 1 rewarded fail
frames 1
expect ads.prompts.loading == false
expect ads.prompts.sorry == true
press "AdPrompts/SorryPrompt/btn_ok"
expect ads.prompts.sorry == false
)w"},
    {"RewardedFromTheButtonEarnsAndAsAnInterstitialDoesNot", R"w(
ads config reward "3#1"
ads config inter "3~2"
ads init ok
frames 2
press btn_reward
ads 3 rewarded fill
frames 2
expect ads.screen.fullscreen.format == "rewarded"
expect ads.prompts.loading == false
ads finish
frames 1
expect objects["VideoAddCongoPrompt"].active == true
press okBtn
call AdEngine fullAd
frames 1
expect ads.prompts.loading == true
ads 3 rewarded fill
frames 2
expect ads.screen.fullscreen.format == "rewarded"
ads finish
frames 2
expect objects["VideoAddCongoPrompt"].active == false
expect ads.engine.rewardEarned == false
expect settings.Total_money == 1
)w"},
    {"RewardedOfNetworkOneEarnsToo", R"w(
ads config reward "1#3"
press btn_reward
ads 1 rewarded fill 5
frames 2
expect ads.screen.fullscreen.network == 1
seconds 5
expect ads.screen.fullscreen.completed == true
expect objects["VideoAddCongoPrompt"].active == true
ads close
press okBtn
expect settings.Total_money == 1
)w"},
    {"ASkippedVideoEarnsNothing", R"w(
ads config reward "3"
ads init ok
frames 2
press btn_reward
ads 3 rewarded fill
frames 2
seconds 4
ads skip
frames 2
expect ads.screen.fullscreen == null
expect objects["VideoAddCongoPrompt"].active == false
expect ads.engine.rewardedAd == true
)w"},
    {"VideoAsInterstitialWithOneRewardedNetworkAsksNetworkOneForACard", R"w(
ads config reward "3"
ads config inter "3~2"
ads init ok
frames 2
call AdEngine fullAd
frames 1
expect ads.screen.waiting == ["1 interstitial"]
expect ads.prompts.loading == false
)w"},
    {"AReadyNetworkOneVideoShowsAtOnceForAnEmptyList", R"w(
ads config reward "1"
press btn_reward
ads config reward ""
expect ads.engine.rewardAdId == 3
ads 1 rewarded fill
frames 2
expect ads.engine.net1RewardedReady == true
expect ads.screen.fullscreen == null
press btn_reward
expect ads.screen.fullscreen.network == 1
expect ads.engine.net1RewardedReady == false
ads finish
frames 1
expect objects["VideoAddCongoPrompt"].active == true
)w"},
    {"BannerMovesOnAfterALoadErrorAndWrapsRound", R"w(
ads config banner "3#5"
ads init ok
frames 2
call AdEngine UnHideAds
ads 3 banner fail
frames 1
expect ads.engine.bannerId == 5
expect ads.engine.bannerPriorityIndex == 1
expect ads.host.bannerShown == true
ads 3 banner fail
frames 1
expect ads.engine.bannerPriorityIndex == 0
expect ads.engine.bannerId == 3
ads 3 banner fill
frames 1
expect ads.screen.banner.network == 3
expect ads.screen.banner.position == "bottom"
call AdEngine HideAds
expect ads.screen.banner == null
expect ads.host.bannerShown == false
)w"},
    {"ABannerAskedForBeforeTheListArrivesComesWithIt", R"w(
call AdEngine UnHideAds
expect ads.screen.banner == null
ads config banner "3"
ads init ok
frames 1
ads 3 banner fill
frames 1
expect ads.screen.banner.network == 3
)w"},
    {"NoBannerAfterHideAdsEvenWhenTheListArrives", R"w(
call AdEngine UnHideAds
call AdEngine HideAds
ads config banner "3"
ads init ok
frames 1
expect ads.net3.bannerLoaded == false
expect ads.screen.waiting == []
)w"},
    {"OfflineTheRewardButtonSaysSorryAndNoInterstitialPromptShows",
     R"w(
ads config inter "3~1"
ads config reward "3#1"
ads init ok
frames 2
press btn_reward
frames 1
expect ads.prompts.sorry == true
expect ads.prompts.loading == false
call AdEngine fullAd
frames 1
expect ads.prompts.interLoading == false
expect ads.screen.waiting == ["3 interstitial"]
)w",
     {"device.internetReachability=none"}},
    {"ANetworkThatNeverAnswersLeavesTheGamePlayable", R"w(
ads config reward "3"
ads config inter "3~1"
ads init ok
frames 2
ads 3 rewarded never
press btn_reward
frames 1
expect ads.prompts.loading == true
seconds 15.1
expect ads.prompts.loading == false
ads 3 interstitial never
call AdEngine fullAd
frames 1
expect ads.prompts.interLoading == true
press "AdPrompts/InterLoadingPrompt/btn_close"
expect ads.prompts.interLoading == false
press btn_bonus_ok
press btn_Play
expect objects["Sp_LevelMenu"].active == true
expect ads.screen.waiting == ["3 rewarded (never)", "3 interstitial (never)"]
)w"},
};

// The row's name becomes the test's name, so it must be unique and keep to letters, digits and
// underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Mediation, Walks, ::testing::ValuesIn(kWalks),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// Here the script gives no network an answer: with the server as the source and no connection, the
// failures have to come by themselves. The id ends at 1 because network 3 failed and the list
// moved on. Network 1 is the last entry, and without a 5 in the list the host's card must not
// appear either.
TEST_F(AdsGame, OfflineTheNetworksHaveNoAdAndAskNoServer) {
    launch("HomeScreen", {"device.internetReachability=none"});
    // The source is chosen before the list is set. There is no "ads init ok" line, so network 3
    // has to report itself started within the three frames, even offline.
    run(R"w(
ads source server
ads config inter "3#1~1"
frames 3
expect ads.net3.initialized == true
call AdEngine fullAd
frames 3
expect ads.engine.fullAdId == 1
expect ads.host.interstitialShown == false
expect ads.screen.fullscreen == null
)w");
    // Other posts may be recorded and are let through; only an address with the ad page in it
    // counts as asking for an ad. With no posts at all the loop has nothing to check and the test
    // passes.
    for (auto& post : calls("http", "POST"))
        EXPECT_EQ(post[0].get<std::string>().find("adfill.aspx"), std::string::npos) << post;
}

}  // namespace
}  // namespace adstest

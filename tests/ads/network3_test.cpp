// The network-3 manager and its listeners: the banner's three calls, a new position, what the
// listeners tell the ad engine and the analytics text of every step.
#include "ads/AdEngine.h"
#include "ads/AdsManager.h"
#include "ads_fixture.h"

namespace adstest {
namespace {

using engine::adsdk::net3::CompletionState;
using json = nlohmann::json;

// Each test starts from a launched menu whose banner has been withdrawn, then calls the manager
// directly or plays script lines through run. A script line such as "ads init ok" gives the
// network's answer, and the frames after it let the game act on it. What came of it is read from
// the recorded calls, the ads() state and the fields of the ad engine.
class Network3 : public AdsGame {
  protected:
    void SetUp() override {
        AdsGame::SetUp();
        launch();
        run("call AdEngine HideAds");  // the menu's own banner wish is not this test's
    }
    AdsManager& manager() { return *AdsManager::instance; }
    // Takes the text from the first argument of each recorded event, in the order the events were
    // sent. It does not filter by ad unit, so a banner's events would turn up among an
    // interstitial's.
    std::vector<std::string> analytics() {
        std::vector<std::string> texts;
        for (auto& a : calls("analytics", "Velmora Ads Callback"))
            texts.push_back(a[0]["AdUnitID_ANDROID"]);
        return texts;
    }
};

// ShowBanner goes one step further per call: start the network, ask for a banner, show the loaded
// one. Each step needs the answer to the one before it, which is why the script's answers stand
// between the calls.
TEST_F(Network3, TheBannerNeedsThreeCallsWhenNothingIsReadyYet) {
    manager().ShowBanner(BannerPos::Bottom_Center);
    EXPECT_EQ(calls("net3", "initialize").size(), 1u);
    EXPECT_TRUE(calls("net3", "loadBanner").empty()) << "the first call only initializes";
    run("ads init ok\nframes 1");
    ASSERT_TRUE(AdsManager::isInitializeAds);
    manager().ShowBanner(BannerPos::Bottom_Center);
    EXPECT_EQ(calls("net3", "loadBanner").size(), 1u);
    run("ads 3 banner fill\nframes 1");
    EXPECT_TRUE(ads()["screen"]["banner"].is_null()) << "a loaded banner waits for the next call";
    manager().ShowBanner(BannerPos::Bottom_Center);
    EXPECT_EQ(ads()["screen"]["banner"]["position"], "bottom");
    // Still one load: the third call used the banner that was already there and did not ask for
    // another.
    EXPECT_EQ(calls("net3", "loadBanner").size(), 1u);
}

TEST_F(Network3, ANewPositionDestroysTheLoadedBannerAndLoadsItThere) {
    run("ads init ok");
    // Starting the network by hand takes the first of the three steps, so the next ShowBanner
    // already loads.
    manager().InitializeAds();
    run("frames 1");
    manager().ShowBanner(BannerPos::Bottom_Center);
    run("ads 3 banner fill\nframes 1");
    manager().ShowBanner(BannerPos::Bottom_Center);
    ASSERT_FALSE(ads()["screen"]["banner"].is_null());
    // This one call hides the old banner, sets the place and asks for a new load. The fill below
    // answers that load, and one more call is needed before the banner is on screen again.
    manager().ShowBanner(BannerPos::Top_Center);
    EXPECT_EQ(calls("net3", "hideBanner").back(), json::array({true}));
    EXPECT_EQ(calls("net3", "setBannerPosition").back(), json::array({"TOP_CENTER"}));
    EXPECT_TRUE(ads()["screen"]["banner"].is_null());
    run("ads 3 banner fill\nframes 1");
    manager().ShowBanner(BannerPos::Top_Center);
    EXPECT_EQ(ads()["screen"]["banner"]["position"], "top");
}

// The recorded calls pile up over the whole test, so the empty list at the end covers the HideAds
// of SetUp as well as this one.
TEST_F(Network3, HideAdsBeforeTheNetworkHasStartedHidesOnlyTheHostsBanner) {
    run("ads config banner \"3#5\"\ncall AdEngine HideAds");
    EXPECT_FALSE(AdsManager::isInitializeAds);
    EXPECT_EQ(calls("host", "hideAds").back(), json::array({true}));
    EXPECT_TRUE(calls("net3", "hideBanner").empty());
}

// A failure leaves isInitializeAds false, so the next ShowBanner takes the starting step again
// instead of going on to a load. The count of two includes the first, failed start.
TEST_F(Network3, AFailedStartIsTriedAgainByTheNextBannerCall) {
    manager().ShowBanner(BannerPos::Bottom_Center);
    run("ads init fail\nframes 1");
    EXPECT_FALSE(AdsManager::isInitializeAds);
    manager().ShowBanner(BannerPos::Bottom_Center);
    EXPECT_EQ(calls("net3", "initialize").size(), 2u);
}

TEST_F(Network3, EveryStepOfAWalkIsAnAnalyticsEvent) {
    run(R"(
ads config inter "3~1"
ads init ok
frames 1
call AdEngine fullAd
ads 3 interstitial fill
frames 2
ads click
seconds 3
ads close
frames 1
)");
    // The whole list is compared, so a missing, doubled or extra event fails as well as a wrong
    // order. The space at the end of each text belongs to it.
    EXPECT_EQ(analytics(), (std::vector<std::string>{
                               "Interstitial_Android :Load ",
                               "Interstitial_Android :OnVelmoraAdsAdLoaded ",
                               "Interstitial_Android :Show ",
                               "Interstitial_Android :OnVelmoraAdsShowStart ",
                               "Interstitial_Android :OnVelmoraAdsShowClick ",
                               "Interstitial_Android :OnVelmoraAdsShowComplete ",
                           }));
}

TEST_F(Network3, ARefusedShowIsAnalyticsOnlyAndEndsTheWalk) {
    run("ads config inter \"3#1~1\"\nads init ok\nframes 1");
    manager().ShowInterstitial();  // nothing is loaded
    run("frames 1");
    EXPECT_EQ(analytics().back(), "Interstitial_Android :OnVelmoraAdsShowFailure ");
    // A failed load would move the list on from network 3 to network 1. A failed show leaves the
    // index at 0.
    EXPECT_EQ(adEngine().fullAdPriorityIndex, 0) << "the engine is not told";
}

TEST_F(Network3, ASkippedVideoTellsTheEngineNothing) {
    run(R"(
ads config reward "3#1"
ads init ok
frames 1
call AdEngine videoAd
ads 3 rewarded fill
frames 2
ads skip
frames 1
)");
    // The skip does reach the listener, as the recorded onShowComplete shows, but it leaves the
    // flags and the index alone and adds no analytics text after the show's start.
    EXPECT_TRUE(adEngine().rewardedAd);
    EXPECT_FALSE(AdEngine::rewardEarned);
    EXPECT_EQ(adEngine().videoAdPriorityIndex, 0);
    EXPECT_EQ(calls("net3", "onShowComplete").back(), json::array({"Rewarded_Android", "SKIPPED"}));
    EXPECT_EQ(analytics().back(), "Rewarded_Android :OnVelmoraAdsShowStart ");
}

// One report under an ad unit id that neither listener owns. The report is a plain function
// pointer, so its lambda can capture nothing.
struct ForeignReport {
    const char* name;
    void (*report)(Net3Listener&);
};

class ForeignUnits : public Network3, public ::testing::WithParamInterface<ForeignReport> {};

TEST_P(ForeignUnits, AreIgnored) {
    // Both lists are filled and rewardedAd is set first, so that a report taken by mistake would
    // have something to change.
    run("ads config inter \"3#1~1\"\nads config reward \"3#1\"");
    adEngine().rewardedAd = true;
    // Counted beforehand, because only events added by the reports matter here.
    const size_t events = analytics().size();
    for (Net3Listener* l : {static_cast<Net3Listener*>(manager().interstitialNet3.get()),
                            static_cast<Net3Listener*>(manager().rewardNet3.get())})
        GetParam().report(*l);
    EXPECT_FALSE(AdEngine::rewardEarned);
    EXPECT_TRUE(adEngine().rewardedAd);
    EXPECT_EQ(adEngine().fullAdPriorityIndex, 0);
    EXPECT_EQ(adEngine().videoAdPriorityIndex, 0);
    EXPECT_EQ(analytics().size(), events);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ForeignUnits,
    ::testing::Values(ForeignReport{"Loaded",
                                    [](Net3Listener& l) { l.onAdLoaded("Banner_Android"); }},
                      ForeignReport{"Failed",
                                    [](Net3Listener& l) {
                                        l.onFailedToLoad(
                                            "Other", engine::adsdk::net3::LoadError::NoFill, "");
                                    }},
                      ForeignReport{"Completed",
                                    [](Net3Listener& l) {
                                        l.onShowComplete("Other", CompletionState::Completed);
                                    }},
                      ForeignReport{"Started", [](Net3Listener& l) { l.onShowStart("Other"); }}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace adstest

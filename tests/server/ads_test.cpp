// The ad configuration the game asks for at start, the host-native banner probe, and the
// desktop ad networks' fills and event reports, through real HTTP on both backends.
#include <nlohmann/json.hpp>
#include <regex>

#include "server_fixture.h"

namespace {

using namespace servertest;
using nlohmann::json;

// The form that the three ad list requests send; only the app id varies between the cases.
std::string deviceFacts(const std::string& app) {
    return form({{"id", "dev-a"},
                 {"AppId", app},
                 {"appver", "1.0"},
                 {"osver", "Linux"},
                 {"model", "PC"},
                 {"appname", "Plimbo"},
                 {"language", "English"}});
}

class AdsTest : public ServerTest {
  protected:
    // Asks for one ad. Only network 3 sends a unit name; the others send the field empty. When no
    // answer comes at all, the test is marked as failed and an empty response is returned, so
    // callers can compare without checking for null.
    httplib::Response fill(const std::string& network, const std::string& format,
                           const std::string& uid = "dev-a", const std::string& app = "1116") {
        auto r = post("/adfill.aspx", form({{"network", network},
                                            {"format", format},
                                            {"unit", network == "3" ? "Interstitial_Android" : ""},
                                            {"appid", app},
                                            {"uid", uid}}));
        EXPECT_TRUE(r);
        return r ? *r : httplib::Response{};
    }
    // Reports one event for an impression. The network, format and uid are sent again because the
    // server compares them with those of the fill.
    httplib::Response event(const std::string& impression, const std::string& what,
                            const std::string& network, const std::string& format,
                            const std::string& uid = "dev-a") {
        auto r = post("/adevent.aspx", form({{"impression", impression},
                                             {"event", what},
                                             {"network", network},
                                             {"format", format},
                                             {"uid", uid}}));
        EXPECT_TRUE(r);
        return r ? *r : httplib::Response{};
    }
};
SERVER_BACKENDS(AdsTest);

TEST_P(AdsTest, EachFormatGetsItsConfiguredListVerbatimPerApp) {
    auto config = testConfig();
    // A second app with lists of its own shows that the answer depends on the AppId. Its reward
    // list is empty, which must come back as status 200 with an empty body, unlike the 400 for app
    // "9", which is not configured.
    config.apps["2000"] = {.banner = "5", .inter = "6#3#5~2", .reward = ""};
    server().service().reload(config);
    struct Case {
        const char* path;
        const char* app;
        const char* answer;
    };
    const Case cases[] = {
        {"/banner.aspx", "1116", "3#5"},    {"/inter.aspx", "1116", "3#1#5~1"},
        {"/reward.aspx", "1116", "3#1"},    {"/banner.aspx", "2000", "5"},
        {"/inter.aspx", "2000", "6#3#5~2"}, {"/reward.aspx", "2000", ""},
    };
    for (const Case& c : cases) {
        auto r = post(c.path, deviceFacts(c.app));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << c.path;
        EXPECT_EQ(r->body, c.answer) << c.path << " " << c.app;
    }
    for (const char* path : {"/banner.aspx", "/inter.aspx", "/reward.aspx"}) {
        auto r = post(path, deviceFacts("9"));
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(r->body, "AppId: unknown app");
    }
}

TEST_P(AdsTest, TheProbeAnswersTheMarkerOnlyWhenTheNativeBannerMustStayBlank) {
    // Asked first under the fixture's own configuration, then after a reload that changes nothing
    // but the flag, so the different answer can only come from the flag.
    EXPECT_EQ(server().get("/jsads1.aspx")->body, "ok");
    auto config = testConfig();
    config.nativeBannerBlank = true;
    server().service().reload(config);
    EXPECT_EQ(server().get("/jsads1.aspx")->body,
              "https://play.google.com/store/apps/developer?id=Vostrel+Games");
}

TEST_P(AdsTest, AFillCarriesAnImpressionAndACreativeInTurn) {
    std::vector<std::string> titles;
    std::set<std::string> impressions;
    // Three fills against two rewarded creatives: the titles go first, second, first again, while
    // the set must end with three different impression ids.
    for (int i = 0; i < 3; ++i) {
        auto r = fill("3", "rewarded");
        ASSERT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(r.get_header_value("Content-Type"), "application/json");
        json j = json::parse(r.body);
        EXPECT_EQ(j["fill"], true);
        std::string id = j["impression"];
        // The id has to match as a whole, 1 to 64 characters of this alphabet, since the game
        // sends it back in a form field.
        EXPECT_TRUE(std::regex_match(id, std::regex("[A-Za-z0-9_-]{1,64}"))) << id;
        impressions.insert(id);
        const json& c = j["creative"];
        titles.push_back(c["title"]);
        for (const char* colour : {"background", "foreground", "accent"})
            EXPECT_TRUE(
                std::regex_match(c[colour].get<std::string>(), std::regex("#[0-9A-Fa-f]{6}")));
        EXPECT_TRUE(c["duration"].is_number_integer());
        EXPECT_EQ(c["click"], "https://example.org/plimbo");
        EXPECT_EQ(c["text"], "Run, jump, collect.");
    }
    EXPECT_EQ(impressions.size(), 3u);
    EXPECT_NE(titles[0], titles[1]);  // round-robin over the two rewarded creatives
    EXPECT_EQ(titles[0], titles[2]);
}

TEST_P(AdsTest, AFillRateOfZeroOrNoCreativesIsNoFill) {
    auto config = testConfig();
    // Two separate causes of no fill are set up: network 1 has its rates at zero, and the banner
    // format has no creatives. Network 3 with an interstitial is touched by neither and must still
    // fill, which shows that each cause stays within its own network or format.
    config.fillRates["1"] = {0, 0, 0};
    config.houseAds[size_t(server::AdFormat::banner)].clear();
    server().service().reload(config);
    EXPECT_EQ(fill("1", "interstitial").body, "{\"fill\":false}");
    EXPECT_EQ(fill("3", "banner").body, "{\"fill\":false}");
    EXPECT_EQ(json::parse(fill("3", "interstitial").body)["fill"], true);
}

TEST_P(AdsTest, AFillForAnUnknownNetworkFormatOrAppIsRefused) {
    struct Case {
        const char *network, *format, *app, *answer;
    };
    // Each case has one wrong value among good ones, so the answer must name that field.
    const Case cases[] = {
        {"4", "banner", "1116", "network: must be one of \"1\", \"3\""},
        {"1", "video", "1116", "format: must be one of \"banner\", \"interstitial\", \"rewarded\""},
        {"3", "banner", "42", "appid: unknown app"},
    };
    for (const Case& c : cases) {
        auto r = fill(c.network, c.format, "dev-a", c.app);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.body, c.answer);
    }
}

TEST_P(AdsTest, EventsAreAcceptedOnlyForAnImpressionTheServerIssuedToThatDevice) {
    // Issued to dev-a on network 3 as a rewarded ad; the refusals below each depart from this. All
    // three events are accepted for the same id, so reporting one does not use the impression up.
    std::string id = json::parse(fill("3", "rewarded").body)["impression"];
    for (const char* what : {"impression", "complete", "click"})
        EXPECT_EQ(event(id, what, "3", "rewarded").body, "ok") << what;

    struct Case {
        std::string impression, event, network, format, uid, answer;
    };
    // "nope" has the form of an id but was never issued, while "a b" fails on its form because of
    // the space, hence the two different answers. The last three cases use the real id and change
    // the network, the format or the device.
    const Case cases[] = {
        {"nope", "click", "3", "rewarded", "dev-a", "impression: unknown, or older than 24 hours"},
        {"a b", "click", "3", "rewarded", "dev-a", "impression: not an impression id"},
        {id, "like", "3", "rewarded", "dev-a",
         "event: must be one of \"impression\", \"click\", \"complete\", \"skip\""},
        {id, "click", "1", "rewarded", "dev-a", "network: not the impression's network"},
        {id, "click", "3", "banner", "dev-a", "format: not the impression's format"},
        {id, "click", "3", "rewarded", "dev-b", "uid: not the device the ad was filled for"},
    };
    for (const Case& c : cases) {
        auto r = event(c.impression, c.event, c.network, c.format, c.uid);
        EXPECT_EQ(r.status, 400) << c.answer;
        EXPECT_EQ(r.body, c.answer);
    }
    std::string metrics = server().get("/metrics")->body;
    // The text searched for ends at the space before the number, so the test fixes the labels and
    // their order but not the count.
    EXPECT_NE(metrics.find("plimbo_ad_events_total{event=\"complete\",network=\"3\","
                           "format=\"rewarded\"} "),
              std::string::npos)
        << metrics;
}

TEST_P(AdsTest, AnImpressionOlderThan24HoursIsNoLongerAccepted) {
    // Shifts add up. The fill happens 25 hours in the past, and the second shift brings the clock
    // back to where it was, so the impression is 25 hours old when its event arrives, one hour
    // over the limit.
    server().service().shiftClock(-std::chrono::hours(25));
    std::string id = json::parse(fill("1", "interstitial").body)["impression"];
    server().service().shiftClock(std::chrono::hours(25));
    EXPECT_EQ(event(id, "impression", "1", "interstitial").body,
              "impression: unknown, or older than 24 hours");
}

}  // namespace

// The server's config file: the shipped one, and a wrong one named by file and key.
#include <gtest/gtest.h>

#include "config.h"

namespace {

using server::parseConfig;

TEST(ServerConfig, TheShippedFileFillsEveryFormatOfBothNetworks) {
    server::Config c = server::readConfig(PLIMBO_SERVER_DIR "/plimbo-server.json");
    ASSERT_EQ(c.apps.count("1116"), 1u);
    EXPECT_EQ(c.apps["1116"].banner, "3#5");
    EXPECT_EQ(c.apps["1116"].inter, "3#1#5~1");
    EXPECT_EQ(c.apps["1116"].reward, "3#1");
    EXPECT_TRUE(c.knowsGame("1048"));
    EXPECT_EQ(c.submissionsPerMinute, 20);
    EXPECT_EQ(c.maxRecords, 5000);
    for (const char* network : {"1", "3"})
        for (double rate : c.fillRates.at(network))
            EXPECT_EQ(rate, 1);
    for (const auto& creatives : c.houseAds)
        EXPECT_FALSE(creatives.empty());
}

TEST(ServerConfig, AWrongFileNamesTheKey) {
    struct Case {
        const char *json, *message;
    };
    const Case cases[] = {
        {"{", "f.json: not JSON: "},
        {R"({"colour": 1})", "f.json: colour: is not a known key"},
        {R"({"apps": {"1": {"banner": "3,5", "inter": "3~1", "reward": ""}}})",
         "f.json: apps.1.banner: must be ids joined by \"#\", e.g. \"3#5\""},
        {R"({"apps": {"1": {"banner": "3", "inter": "3#1", "reward": ""}}})",
         "f.json: apps.1.inter: must be ids joined by \"#\", then \"~\" and the type"},
        {R"({"apps": {"1": {"banner": "3", "inter": "3~1"}}})",
         "f.json: apps.1.reward: is missing"},
        {R"({"limits": {"max_records": 0}})",
         "f.json: limits.max_records: must be a whole number in 1 ... 1000000"},
        {R"({"ad_networks": {"3": {"banner": {"fill_rate": 1.5}}}})",
         "f.json: ad_networks.3.banner.fill_rate: must be a number in 0 ... 1"},
        {R"({"ad_networks": {"4": {}}})", "f.json: ad_networks.4: is not a known key"},
        {R"({"house_ads": {"banner": [{"title": "t", "text": "x", "background": "red",
             "foreground": "#FFFFFF", "accent": "#FFFFFF"}]}})",
         "f.json: house_ads.banner[0].background: must be a colour \"#RRGGBB\""},
        {R"({"house_ads": {"rewarded": [{"title": "t", "text": "x", "background": "#000000",
             "foreground": "#FFFFFF", "accent": "#FFFFFF", "duration": 121}]}})",
         "f.json: house_ads.rewarded[0].duration: must be a whole number in 1 ... 120"},
        {R"({"house_ads": {"banner": [{"title": "0123456789012345678901234567890123456789X",
             "text": "x", "background": "#000000", "foreground": "#FFFFFF",
             "accent": "#FFFFFF"}]}})",
         "f.json: house_ads.banner[0].title: must be UTF-8 text of at most 40 characters"},
        {R"j({"house_ads": {"banner": [{"title": "t", "text": "x", "background": "#000000",
             "foreground": "#FFFFFF", "accent": "#FFFFFF", "click": "javascript:alert(1)"}]}})j",
         "f.json: house_ads.banner[0].click: must be an http(s) address or empty"},
        {R"({"countries": [{"network": "10.0.0.0/33", "country": "X", "short": "X"}]})",
         "f.json: countries[0].network: has no valid prefix length"},
        {R"({"native_blank_marker": "ok"})",
         "f.json: native_blank_marker: must be a text other than \"\" and \"ok\""},
    };
    for (const Case& c : cases) {
        try {
            parseConfig(c.json, "f.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(ServerConfig, AnEmptyFileKeepsTheDefaults) {
    server::Config c = parseConfig("{}", "f.json");
    EXPECT_EQ(c.apps.at("1116").inter, "3#1#5~1");
    EXPECT_TRUE(c.knowsGame("1048"));
    EXPECT_FALSE(c.knowsGame("1116"));
}

}  // namespace

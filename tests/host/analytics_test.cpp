/*
 * Logs analytics events through the host fixture, then reads the log file back as JSON to compare
 * what reached the disk with what was sent. The engine supplies the clock that stamps the lines
 * and the diagnostics list where the same calls show up, so the tests can check both records
 * against each other. Other tests cover relaunching, the size limit, malformed events and a path
 * that cannot be written. The last one checks social sign-in on the same host.
 */
#include <fstream>

#include "host_fixture.h"
#include "platform/core/log.h"
#include "platform/host/analytics.h"
#include "platform/host/social.h"

using namespace engine;
using nlohmann::json;

using AnalyticsTest = HostFixture;

namespace {

// A missing file gives an empty list. json::parse throws on a blank or half-written line, so a
// broken log fails the test instead of being skipped.
std::vector<json> readLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

}  // namespace

TEST_F(AnalyticsTest, EachEventIsOneJsonLineStampedByTheEngineClock) {
    eng->clock().set(DateTime::fromFields(2026, 3, 14, 15, 9, 26));
    host.analytics->logEvent("Scene Change", {{"Scene Name", "HomeScreen"}, {"time_elapsed", 1.5}});
    frames(90);  // 1.5 s of the clock
    host.analytics->logEvent("Velmora Ads Callback",
                             {{"AdUnitID_ANDROID", "Banner_Android :Load "}});
    host.analytics->logEvent("gameStart");

    auto lines = readLines(dataDir / Analytics::kFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (json{{"time", "2026-03-14T15:09:26"},
                              {"event", "Scene Change"},
                              {"params", {{"Scene Name", "HomeScreen"}, {"time_elapsed", 1.5}}}}));
    // 15:09:26 plus 1.5 s is 15:09:27.5, and the stamp drops the fraction.
    EXPECT_EQ(lines[1]["time"], "2026-03-14T15:09:27");
    // An event logged without parameters still gets an empty object, not null or a missing key.
    EXPECT_EQ(lines[2]["params"], json::object());

    auto& calls = eng->diagnostics().callList();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].to, "analytics");
    EXPECT_EQ(calls[0].op, "Scene Change");
    EXPECT_EQ(calls[0].args, json::array({lines[0]["params"]}));
    EXPECT_EQ(calls[1].frame, 90);
}

TEST_F(AnalyticsTest, EventsAppendAcrossLaunches) {
    host.analytics->logEvent("first");
    relaunch();
    host.analytics->logEvent("second");
    auto lines = readLines(dataDir / Analytics::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "second");
}

TEST_F(AnalyticsTest, AFullFileIsMovedAsideAndANewOneStarted) {
    const auto file = dataDir / "small.jsonl";
    auto older = file;
    older += ".1";
    constexpr uintmax_t kMax = 300;
    // Twenty lines with a 19-character time in each exceed 300 bytes, so the file has to be moved
    // aside at least once.
    Analytics small(*eng, file, kMax);
    for (int i = 0; i < 20; ++i)
        small.logEvent("event", {{"i", i}});
    auto now = readLines(file), before = readLines(older);
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_LE(std::filesystem::file_size(file), kMax);
    EXPECT_LE(std::filesystem::file_size(older), kMax);
    // The newest events, and just before them the generation moved aside.
    EXPECT_EQ(now.back()["params"]["i"], 19);
    // No event may be lost at the move: if the new file starts at 16, the older one must end at
    // 15.
    EXPECT_EQ(before.back()["params"]["i"].get<int>() + 1, now.front()["params"]["i"].get<int>());
    // A new launch counts what the file holds already.
    Analytics again(*eng, file, kMax);
    for (int i = 20; i < 30; ++i) {
        again.logEvent("event", {{"i", i}});
        EXPECT_LE(std::filesystem::file_size(file), kMax);
    }
    EXPECT_EQ(readLines(file).back()["params"]["i"], 29);
}

TEST_F(AnalyticsTest, BadEventsAreReportedAndLeaveNoLine) {
    log::Capture logged;
    host.analytics->logEvent("Scene Change", json::array({1, 2}));
    host.analytics->logEvent("", json::object());
    host.analytics->logEvent("Scene Change", {{"Scene Name", std::string("\xff\xfe")}});
    EXPECT_EQ(logged.count("parameters are not an object"), 1) << logged.text();
    EXPECT_EQ(logged.count("has no name"), 1) << logged.text();
    auto lines = readLines(dataDir / Analytics::kFileName);
    ASSERT_EQ(lines.size(), 1u);  // text that is not UTF-8 is written, replaced
    // Both invalid bytes become U+FFFD, which is EF BF BD in UTF-8, so two bytes turn into six.
    EXPECT_EQ(lines[0]["params"]["Scene Name"], "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(AnalyticsTest, AnUnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    std::filesystem::create_directories(dataDir / Analytics::kFileName);  // a directory there
    log::Capture logged;
    host.analytics->logEvent("a");
    host.analytics->logEvent("b");
    EXPECT_EQ(logged.count("analytics: cannot write"), 1) << logged.text();
    // Both calls are still in diagnostics, so that record does not depend on the file write
    // succeeding.
    EXPECT_EQ(eng->diagnostics().callList().size(), 2u);
}

TEST_F(AnalyticsTest, SocialSignInAuthenticatesTheLocalUserAtOnce) {
    // Starts empty and no frame is run, so a callback put off until later would fail the check
    // below.
    std::optional<bool> reported;
    host.social->authenticate([&](bool ok) { reported = ok; });
    EXPECT_EQ(reported, true);
    EXPECT_TRUE(host.social->authenticated());
    EXPECT_FALSE(host.social->userName().empty());
    EXPECT_EQ(lastCall()["to"], "social");
}

#include "app/script_ads.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "ads/AdEngine.h"
#include "app/game.h"
#include "platform/adsdk/desktop_ads.h"
#include "platform/adsdk/scripted_fills.h"

namespace app {

const char* const kAdsCommandsHelp =
    R"(  ads source server|script the desktop ad networks ask the maker's server, or wait
                           for the script (the default in a script)
  ads NETWORK FORMAT fill [S] | fail | never
                           answers network 1 or 3's oldest waiting banner,
                           interstitial or rewarded request, else its next one; a
                           rewarded fill runs S seconds (15)
  ads init ok|fail         ends network 3's initialization, else the next one
  ads finish | skip        the rewarded video on screen: watched to its end and
                           closed / skipped (no reward)
  ads close                closes the full-screen ad (a card after 3 s)
  ads click [banner]       the player clicks the full-screen ad, or the banner
  ads config banner|inter|reward TEXT
                           the ad engine gets TEXT as the server's configuration
  ads probe TEXT           the ad engine gets TEXT as the probe's answer
)";

namespace {
using engine::adsdk::AdFormat;
using engine::adsdk::ScriptedFills;

[[noreturn]] void fail(const std::string& m) {
    throw std::runtime_error(m);
}

void expectWords(const std::vector<std::string>& w, size_t lo, size_t hi, const char* usage) {
    if (w.size() < lo || w.size() > hi) fail(std::string("use: ") + usage);
}

engine::adsdk::DesktopAds& desktopAds(Game& g) {
    auto* d = g.engine().service<engine::adsdk::DesktopAds>();
    if (!d) fail("this game has no desktop ad networks");
    return *d;
}

ScriptedFills& scripted(Game& g) {
    auto* s = desktopAds(g).scripted();
    if (!s) fail("the ad networks ask the server; say \"ads source script\" first");
    return *s;
}

AdEngine& adEngine() {
    if (!AdEngine::_instance) fail("no ad engine is running");
    return *AdEngine::_instance;
}

void settle(Game& g, const std::vector<std::string>& w) {
    const char* usage = "ads 1|3 banner|interstitial|rewarded fill [SECONDS] | fail | never";
    expectWords(w, 3, 4, usage);
    int network = w[0] == "1" ? 1 : w[0] == "3" ? 3 : 0;
    if (!network) fail("the desktop ad networks are 1 and 3, not \"" + w[0] + "\"");
    auto format = engine::adsdk::formatNamed(w[1]);
    if (!format) fail("an ad format is banner, interstitial or rewarded, not \"" + w[1] + "\"");
    if (network == 1 && *format == AdFormat::Banner) fail("network 1 serves no banners here");
    ScriptedFills::Outcome outcome;
    if (w[2] == "fill")
        outcome = ScriptedFills::Outcome::Fill;
    else if (w[2] == "fail")
        outcome = ScriptedFills::Outcome::Fail;
    else if (w[2] == "never")
        outcome = ScriptedFills::Outcome::Never;
    else
        fail("fill, fail or never, not \"" + w[2] + "\"");
    double seconds = engine::adsdk::Creative::kDefaultDuration;
    if (w.size() == 4) {
        if (outcome != ScriptedFills::Outcome::Fill || *format != AdFormat::Rewarded)
            fail("only a rewarded fill takes a number of seconds");
        auto [end, ec] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), seconds);
        if (ec != std::errc() || end != w[3].data() + w[3].size() ||
            seconds < engine::adsdk::kMinDuration || seconds > engine::adsdk::kMaxDuration)
            fail("a video runs 1 to 120 seconds, not \"" + w[3] + "\"");
    }
    scripted(g).settle(network, *format, outcome, seconds);
}

// The player's actions on the ad on screen.
void act(Game& g, const std::vector<std::string>& w) {
    auto& d = desktopAds(g);
    auto& screen = d.screen();
    std::string why;
    bool done = false;
    if (w[0] == "finish") {
        expectWords(w, 1, 1, "ads finish");
        done = screen.finish(d.now(), &why);
    } else if (w[0] == "skip") {
        expectWords(w, 1, 1, "ads skip");
        done = screen.skip(d.now(), &why);
    } else if (w[0] == "close") {
        expectWords(w, 1, 1, "ads close");
        done = screen.close(d.now(), &why);
    } else {
        expectWords(w, 1, 2, "ads click [banner]");
        if (w.size() == 2 && w[1] != "banner") fail("ads click or ads click banner");
        done = w.size() == 2 ? screen.clickBanner(&why) : screen.click(&why);
    }
    if (!done) fail(why);
}

}  // namespace

void runAdsCommand(Game& g, const std::vector<std::string>& w) {
    if (w.empty())
        fail(
            "ads needs a command: source, 1, 3, init, finish, skip, close, click, "
            "config or probe");
    const std::string& c = w[0];
    if (c == "source") {
        expectWords(w, 2, 2, "ads source server|script");
        if (w[1] != "server" && w[1] != "script") fail("server or script, not \"" + w[1] + "\"");
        desktopAds(g).useFills(w[1] == "server" ? engine::adsdk::FillMode::Server
                                                : engine::adsdk::FillMode::Script);
    } else if (c == "1" || c == "3" || std::isdigit(static_cast<unsigned char>(c[0]))) {
        settle(g, w);
    } else if (c == "init") {
        expectWords(w, 2, 2, "ads init ok|fail");
        if (w[1] != "ok" && w[1] != "fail") fail("ok or fail, not \"" + w[1] + "\"");
        scripted(g).settleInit(w[1] == "ok");
    } else if (c == "finish" || c == "skip" || c == "close" || c == "click") {
        act(g, w);
    } else if (c == "config") {
        expectWords(w, 3, 3, "ads config banner|inter|reward TEXT");
        if (!adEngine().answerConfiguration(w[1], w[2]))
            fail("the configuration formats are banner, inter and reward, not \"" + w[1] + "\"");
    } else if (c == "probe") {
        expectWords(w, 2, 2, "ads probe TEXT");
        adEngine().stopRoutine("TestUrl");
        adEngine().handleProbe(true, w[1]);
    } else {
        fail("unknown ads command \"" + c + "\"");
    }
}

}  // namespace app

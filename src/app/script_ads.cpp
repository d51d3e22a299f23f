/*
 * Carries out the script's ad commands, reaching the desktop ad networks through the engine's
 * services and the ad engine through its global instance. Settling a request or an initialization
 * needs the script as the source of fills, while the player's actions go to the ad screen with the
 * networks' own time. Whatever is missing or refused ends in fail(), whose exception the driver
 * reports with the script's line.
 */
#include "app/script_ads.h"

#include "ads/AdEngine.h"
#include "app/game.h"
#include "app/script_command.h"
#include "platform/adsdk/desktop_ads.h"
#include "platform/adsdk/scripted_fills.h"

namespace app {

namespace {
using engine::adsdk::AdFormat;
using engine::adsdk::ScriptedFills;

engine::adsdk::DesktopAds& desktopAds(ScriptContext& c) {
    auto* d = c.game.engine().service<engine::adsdk::DesktopAds>();
    if (!d) fail("this game has no desktop ad networks");
    return *d;
}

ScriptedFills& scripted(ScriptContext& c) {
    auto* s = desktopAds(c).scripted();
    if (!s) fail("the ad networks ask the server; say \"ads source script\" first");
    return *s;
}

AdEngine& adEngine() {
    if (!AdEngine::_instance) fail("no ad engine is running");
    return *AdEngine::_instance;
}

// One of the player's actions on the ad on screen; fails with the reason it cannot be done.
template <class Action>
void act(ScriptContext& c, Action action) {
    auto& d = desktopAds(c);
    // The action fills `why` through a pointer when it returns false, so the message comes from
    // the ad screen itself.
    std::string why;
    if (!action(d.screen(), d.now(), why)) fail(why);
}
}  // namespace

void adsSettle(ScriptContext& c, const ScriptCommand& cmd) {
    // The argument is a choice of 1 or 3, so whatever is not "1" is network 3.
    const int network = cmd[0].text == "1" ? 1 : 3;
    const AdFormat format = *engine::adsdk::formatNamed(cmd[1].text);
    if (network == 1 && format == AdFormat::Banner) fail("network 1 serves no banners here");
    static const std::pair<const char*, ScriptedFills::Outcome> kOutcomes[] = {
        {"fill", ScriptedFills::Outcome::Fill},
        {"fail", ScriptedFills::Outcome::Fail},
        {"never", ScriptedFills::Outcome::Never},
    };
    ScriptedFills::Outcome outcome{};
    for (auto& [name, o] : kOutcomes)
        if (cmd[2].text == name) outcome = o;
    // The default length goes along with every outcome; only a rewarded fill may replace it, so
    // "fail 20" is refused instead of the 20 being dropped.
    double seconds = engine::adsdk::Creative::kDefaultDuration;
    if (cmd[3].given) {
        if (outcome != ScriptedFills::Outcome::Fill || format != AdFormat::Rewarded)
            fail("only a rewarded fill takes a number of seconds");
        seconds = cmd[3].number;
    }
    scripted(c).settle(network, format, outcome, seconds);
}

void adsSource(ScriptContext& c, const ScriptCommand& cmd) {
    desktopAds(c).useFills(cmd[0].text == "server" ? engine::adsdk::FillMode::Server
                                                   : engine::adsdk::FillMode::Script);
}

void adsInit(ScriptContext& c, const ScriptCommand& cmd) {
    scripted(c).settleInit(cmd[0].text == "ok");
}

void adsFinish(ScriptContext& c, const ScriptCommand&) {
    act(c, [](auto& s, double now, std::string& why) { return s.finish(now, &why); });
}

void adsSkip(ScriptContext& c, const ScriptCommand&) {
    act(c, [](auto& s, double now, std::string& why) { return s.skip(now, &why); });
}

void adsClose(ScriptContext& c, const ScriptCommand&) {
    act(c, [](auto& s, double now, std::string& why) { return s.close(now, &why); });
}

void adsClick(ScriptContext& c, const ScriptCommand& cmd) {
    // The optional word alone picks the target: given, the banner is clicked, else the full-screen
    // ad.
    const bool banner = cmd[0].given;
    act(c, [banner](auto& s, double, std::string& why) {
        return banner ? s.clickBanner(&why) : s.click(&why);
    });
}

void adsConfig(ScriptContext&, const ScriptCommand& cmd) {
    adEngine().answerConfiguration(cmd[0].text, cmd[1].text);
}

void adsProbe(ScriptContext&, const ScriptCommand& cmd) {
    AdEngine& a = adEngine();
    // The routine is stopped before the answer is handed over, so that it does not run on beside
    // the script's answer.
    a.stopRoutine("TestUrl");
    a.handleProbe(true, cmd[0].text);
}

}  // namespace app

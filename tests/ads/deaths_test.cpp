// A death in every world asks for an interstitial; with the server's lists its card comes up
// over the replay page (or the score panel), which still works under it and after it.
#include <sstream>

#include "ads_fixture.h"

namespace adstest {
namespace {

struct World {
    const char* name;
    int level;  // one whose run ends in a death when nobody touches anything
    const char* scene;
    const char* runner;
};

class Deaths : public AdsGame, public ::testing::WithParamInterface<World> {};

TEST_P(Deaths, BringTheInterstitialCardOverTheReplayPage) {
    const World& w = GetParam();
    const std::string state = std::string("statics[\"") + w.runner + ".gamestate\"]";
    launch();
    run(R"(
ads config inter "3~1"
ads init ok
frames 2
static Main.gameLevel )" +
        std::to_string(w.level) + "\nscene " + w.scene + R"(
press tapArea
until 60 ads.screen.waiting == ["3 interstitial"]
expect ads.prompts.interLoading == true
ads 3 interstitial fill
frames 2
expect ads.screen.fullscreen.format == "interstitial"
expect ads.prompts.interLoading == false
seconds 2
)");
    // The page the death brought is up beneath the card, and its buttons answer.
    auto page = [&](const char* name) {
        auto* o = eng().resolve(std::string("UI Root/") + name);
        return o && o->activeInHierarchy();
    };
    ASSERT_TRUE(page("replayPage") || page("Panel - SubmitBoard"));
    std::ostringstream out;
    EXPECT_THROW(driver->execute("ads close", out), std::exception) << "a card shows 3 s";
    run("seconds 1\nads close\nexpect ads.screen.fullscreen == null");
    if (page("Panel - SubmitBoard")) run("press \"UI Root/Panel - SubmitBoard/CloseButton\"");
    run("frames 1\nexpect objects[\"UI Root/replayPage\"].activeInHierarchy == true");
    run("press \"UI Root/replayPage/btn_replay\"\nframes 2");
    run(std::string("expect scene == \"") + w.scene + "\"\nexpect " + state + " == 3");
}

INSTANTIATE_TEST_SUITE_P(Worlds, Deaths,
                         ::testing::Values(World{"Snow", 2, "3rdScene", "snowScript"},
                                           World{"Rain", 6, "2ndScene", "rainingmode"},
                                           World{"Base", 11, "1stScene", "moveCharacter"},
                                           World{"Night", 16, "4thScene", "nightmode"},
                                           World{"Beach", 21, "5thScene", "beachMode"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace adstest

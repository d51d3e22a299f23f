// Rewarded coins from end to end: the reward button, the video watched to its end, the prompt
// with the amount, the confirm that stores it in "Total_money", and the total after a restart.
#include "ads_fixture.h"

namespace adstest {
namespace {

constexpr const char* kWatchOne = R"(
ads config reward "3#1"
ads init ok
frames 2
press btn_reward
frames 1
ads 3 rewarded fill
frames 2
)";

TEST_F(AdsGame, RewardedCoinsAreStoredAndSurviveARestart) {
    launch();
    run(std::string(kWatchOne) + R"(
expect objects["lbl_money"].text == "0"
ads finish
frames 1
expect objects["VideoAddCongoPrompt"].active == true
expect objects["AdRewards/VideoAddCongoPrompt/videoBg/videoAmount"].text == "1"
press okBtn
expect objects["VideoAddCongoPrompt"].active == false
expect settings.Total_money == 1
expect objects["lbl_money"].text == "1"
expect settings.Total_Coins == 0
frames 2
)");
    launch();
    run(std::string(R"(
expect settings.Total_money == 1
expect objects["lbl_money"].text == "1"
)") + kWatchOne +
        R"(
ads skip
frames 2
expect objects["VideoAddCongoPrompt"].active == false
expect settings.Total_money == 1
)");
}

TEST_F(AdsGame, TheReplayPagesRewardButtonGrantsACoin) {
    launch();
    run(R"(
ads config reward "3"
ads init ok
frames 2
static Main.gameLevel 11
scene 1stScene
press tapArea
until 60 objects["UI Root/replayPage"].activeInHierarchy == true
press "UI Root/replayPage/btn_reward"
frames 1
expect ads.prompts.loading == true
ads 3 rewarded fill
frames 2
ads finish
frames 1
expect objects["UI Root/AdRewards/VideoAddCongoPrompt/videoBg/videoAmount"].text == "1"
press okBtn
expect settings.Total_money == 1
expect objects["UI Root/replayPage"].activeInHierarchy == true
)");
}

}  // namespace
}  // namespace adstest

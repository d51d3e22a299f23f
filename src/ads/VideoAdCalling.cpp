/*
 * Shows or hides the reward button each frame and takes a watched video through to the stored
 * counters. The button calls the ad engine, which reports back through the static flag
 * rewardEarned; update picks that up and opens the prompt with the amount. Nothing is stored until
 * one of the two confirm handlers runs, and both set the amount back to 0.
 */
#include "ads/VideoAdCalling.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "ads/AdEngine.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"

// Only read here: other code switches the button on and off through it, and update follows on the
// next frame.
bool VideoAdCalling::is_reward_btn = false;

namespace {
constexpr const char* kHomeScene = "home";
constexpr int kHomeReward = 50, kReward = 1;

// One language's texts for the prompt; each comment names the label, as a path below the prompt,
// that the text goes to.
struct Congratulation {
    std::string_view key;  // the stored "language_select"
    const char* received;  // "videoBg/lbl_2"
    const char* rewards;   // "videoBg/lbl"
    const char* claim;     // "videoBg/okBtn/Label"
};
// The keys must match the stored setting letter for letter, so "france" and "japenese" have to
// stay spelled this way.
constexpr Congratulation kLanguages[] = {
    {"english", "You have received", "Rewards!", "Claim"},
    {"spanish", "Has recibido", "recompensas!", "Reclamación"},
    {"france", "Vous avez reçu", "Récompenses!", "revendication"},
    {"russian", "Вы получили", "Награды!", "Запрос"},
    {"korean", "당신은 받았습니다", "보상!", "청구"},
    {"portuguese", "Você recebeu", "Recompensas!", "reivindicação"},
    {"japenese", "あなたは受け取った", "報酬！", "請求"},
    {"german", "Du hast erhalten", "Belohnt!", "Anspruch"},
    {"italian", "Hai ricevuto", "Premi!", "Richiesta"},
};
}  // namespace

// The names by which handlers are looked up; a method renamed in the code can keep its string
// here.
const engine::HandlerTable<VideoAdCalling> VideoAdCalling::handlers = {
    {"onVideoAddCalling", &VideoAdCalling::onVideoAddCalling},
    {"videoOkyBtn", &VideoAdCalling::videoOkyBtn},
    {"videoOkyBtn1", &VideoAdCalling::videoOkyBtn1},
};

void VideoAdCalling::configure(engine::Config& c) {
    c.ref("VideoButton", VideoButton);
    c.ref("VideoButton_exit", VideoButton_exit);
    c.ref("VideoAddCongoPrompt", VideoAddCongoPrompt, true);
    c.ref("homeCoinsLbl", homeCoinsLbl);
}

void VideoAdCalling::start() {
    if (VideoAddCongoPrompt) VideoAddCongoPrompt->setActive(false);
    // The total is on the menu from the start, not only after the next confirmed reward.
    showTotal();
}

void VideoAdCalling::update() {
    if (is_reward_btn)
        ShowButton();
    else
        HideButton();
    if (AdEngine::rewardEarned) {
        // Cleared before the prompt opens, so one earned reward opens it once and not again on
        // every frame.
        AdEngine::rewardEarned = false;
        RewardRecieved();
    }
}

void VideoAdCalling::ShowButton() {
    if (VideoButton) VideoButton->setActive(true);
    if (VideoButton_exit) VideoButton_exit->setActive(true);
}

void VideoAdCalling::HideButton() {
    if (VideoButton) VideoButton->setActive(false);
    if (VideoButton_exit) VideoButton_exit->setActive(false);
}

void VideoAdCalling::onVideoAddCalling() {
    if (AdEngine::_instance) AdEngine::_instance->videoAd();
}

// A missing prompt, child or label is passed over, so a scene's prompt may lack some of these
// parts.
void VideoAdCalling::setLabel(const char* path, const std::string& text) {
    if (!VideoAddCongoPrompt) return;
    if (auto* o = VideoAddCongoPrompt->child(path))
        if (auto* l = o->get<engine::Label>()) l->text = text;
}

void VideoAdCalling::RewardRecieved() {
    if (!VideoAddCongoPrompt) return;
    VideoAddCongoPrompt->setActive(true);
    VideoAddCongoPrompt_Language();
    // Set when the prompt opens, by the scene active at that moment; the confirm handlers add this
    // amount, whatever the scene is by then.
    amountForVideo = engine().activeScene() == kHomeScene ? kHomeReward : kReward;
    setLabel("videoBg/videoAmount", std::to_string(amountForVideo));
}

// A language that is not in the table, or none stored, leaves the three labels with the text they
// already have.
void VideoAdCalling::VideoAddCongoPrompt_Language() {
    const std::string key = engine().require<engine::Settings>().getString("language_select");
    for (auto& row : kLanguages)
        if (row.key == key) {
            setLabel("videoBg/lbl_2", row.received);
            setLabel("videoBg/lbl", row.rewards);
            setLabel("videoBg/okBtn/Label", row.claim);
            return;
        }
}

void VideoAdCalling::showTotal() {
    if (!homeCoinsLbl) return;
    if (auto* l = homeCoinsLbl->get<engine::Label>())
        l->text = std::to_string(engine().require<engine::Settings>().getInt("Total_money"));
}

void VideoAdCalling::addTo(const char* key) {
    auto& prefs = engine().require<engine::Settings>();
    // A counter at its top stays there rather than wrapping round to a debt.
    int64_t sum = int64_t(prefs.getInt(key)) + amountForVideo;
    // The sum is made in 64 bits so that it cannot overflow before the clamp: 2147483640 + 50 is
    // stored as 2147483647.
    prefs.setInt(key, int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

void VideoAdCalling::videoOkyBtn() {
    addTo("Total_money");
    showTotal();
    // Zeroed only after the amount is added; a second press before the next reward then adds 0.
    amountForVideo = 0;
    if (VideoAddCongoPrompt) VideoAddCongoPrompt->setActive(false);
}

// The total on the menu is not redrawn, since it shows "Total_money" and this changes only
// "Total_gem".
void VideoAdCalling::videoOkyBtn1() {
    addTo("Total_gem");
    amountForVideo = 0;
    if (VideoAddCongoPrompt) VideoAddCongoPrompt->setActive(false);
}

#pragma once
// The reward button and its congratulation prompt. The button asks the ad engine for a rewarded
// video; once one has been watched to its end the prompt shows the reward in the player's
// language, and its confirm button adds it to the stored "Total_money" (or "Total_gem"). The
// reward is 50 in a scene named "home" and 1 everywhere else, the menu "HomeScreen" included.

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"

class VideoAdCalling : public engine::Behaviour {
  public:
    engine::GameObject* VideoButton = nullptr;
    engine::GameObject* VideoButton_exit = nullptr;  // may be absent
    engine::GameObject* VideoAddCongoPrompt = nullptr;
    engine::GameObject* homeCoinsLbl = nullptr;  // may be absent: only the menu shows the total
    int amountForVideo = 0;
    static bool is_reward_btn;

    static const engine::HandlerTable<VideoAdCalling> handlers;

    void configure(engine::Config& c) override;
    void start() override;
    void update() override;

    void onVideoAddCalling();
    void videoOkyBtn();
    void videoOkyBtn1();

  private:
    void ShowButton();
    void HideButton();
    void RewardRecieved();
    void VideoAddCongoPrompt_Language();
    void showTotal();
    void addTo(const char* key);
    void setLabel(const char* path, const std::string& text);
};

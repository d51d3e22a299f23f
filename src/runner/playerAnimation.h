#pragma once
// The pictures of the character on the pages: the happy run of the level-completed page
// (playerAnimation, on "player") and the crying of the replay page (playerAnimation2, on
// "player2"). The frame counters are kept when a page is shown again.

#include <string>
#include <vector>

#include "platform/core/component.h"

class playerAnimation : public engine::Behaviour {
  public:
    std::vector<std::string> playerLevelCompletedAnimation;
    engine::GameObject* sprite_player = nullptr;
    float currentTime = 0;
    float spriteChangeTime = 0.1f;
    int counter1 = 0;

    void start() override;
    void onEnable() override;
    void update() override;
};

class playerAnimation2 : public engine::Behaviour {
  public:
    std::vector<std::string> playerCryAnimation;
    engine::GameObject* sprite_playe2 = nullptr;
    float currentTime = 0;
    float spriteChangeTime = 0.3f;
    int counter2 = 0;

    void start() override;
    void onEnable() override;
    void update() override;
};

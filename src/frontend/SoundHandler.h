#pragma once
// The sound event board. Game code never plays a sound: it raises one of these flags, and the
// board plays at most one event sound a frame, the raised flag of highest priority, and lowers
// it. It also starts the menu music and plays the leaderboard's click.

#include <string>

#include "platform/core/component.h"

namespace engine {
class AudioSource;
}

class SoundHandler : public engine::Behaviour {
  public:
    // Clips by name (scene data; each defaults to its field's name).
    std::string Bg = "Bg", ButtonClip = "ButtonClip", ButtonClick = "ButtonClick";
    std::string ExpandButton = "ExpandButton", HeartPower = "HeartPower", tapToRun = "tapToRun";
    std::string Coin = "Coin", StarPower = "StarPower", LevelButton = "LevelButton";
    std::string tookPower = "tookPower", Gun = "Gun", Jump = "Jump", PlayerDeath = "PlayerDeath";
    std::string ObstacleDeath = "ObstacleDeath", LevelCompleted = "LevelCompleted";
    std::string CatSound = "CatSound";
    bool SoundChange = false;
    engine::AudioSource* event_Source = nullptr;

    static bool is_sound2;
    static int muzic;
    static bool isJump, isButtonClick, isCatSound, isLevelCompleted, isExpandButton, isHeartPower,
        isLevelButton, istapToRun, isCoin, istookPower, isStarPower, isGun, isPlayerDeath,
        isObstacleDeath;

    void configure(engine::Config& c) override;
    void start() override;
    void update() override;
    void onSceneLoaded(const std::string&) override { SoundChange = false; }

    void SoundControl();
    void checkedOnceAfterLoad();

  private:
    bool soundOn() const;
    engine::AudioSource* music_ = nullptr;
};

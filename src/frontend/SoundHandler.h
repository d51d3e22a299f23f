#pragma once
// The sound event board. Game code never plays a sound: it raises one of the flags of
// state/SoundHandler.h, and the
// board plays at most one event sound a frame, the raised flag of highest priority, and lowers
// it. It also starts the menu music and plays the leaderboard's click.

#include <string>

#include "platform/core/component.h"
#include "state/SoundHandler.h"

namespace engine {
class AudioSource;
}

class SoundHandler : public engine::Behaviour, public state::SoundHandler {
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

    void configure(engine::Config& c) override;
    void start() override;
    void update() override;
    void onSceneLoaded(const std::string&) override { SoundChange = false; }

    void SoundControl();
    void checkedOnceAfterLoad();

  private:
    bool soundOn() const;
    engine::AudioSource* music_ = nullptr;
    // The two sources' volumes as the scene gives them, before the sound switch and the
    // options' volumes.
    float musicVolume_ = 1, effectsVolume_ = 1;
    // The sound switch and the options' volumes, applied to both sources.
    void followOptions();
};

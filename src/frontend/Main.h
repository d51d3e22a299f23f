#pragma once
// The main menu controller ("HomeScreen"): the main panel, level select with the 25 levels of
// the five worlds, help, the tutorial before level 1 and the privacy policy. It shows which
// levels are open, animates the world decorations and the newest open level, starts the chosen
// level's world, switches sound, and hands sharing and the platform leaderboard to the host. It
// also answers the Back key, takes the main panel back from the boot's exit prompt, and turns
// a runner left paused back to play. Its statics, the current level and the unlock table, are
// shared state (state/Main.h).

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "state/Main.h"

namespace engine {
class ScrollBar;
}

class Main : public engine::Behaviour, public state::Main {
  public:
    static constexpr double kDecorationSeconds = 0.3, kGlowSeconds = 0.1;

    // The panels, the fold button and the four buttons it folds, the world decorations.
    engine::GameObject *obj_Tutorail = nullptr, *obj_Menu = nullptr, *obj_Help = nullptr,
                       *obj_LevelMenu = nullptr;
    engine::GameObject *obj_btn_Expand = nullptr, *obj_btn_Help = nullptr, *obj_btn_Share = nullptr,
                       *obj_btn_Sound = nullptr, *obj_btn_Winner = nullptr;
    engine::GameObject *obj_RainBow = nullptr, *obj_Moon = nullptr, *obj_SnowFall = nullptr,
                       *obj_Rain = nullptr;
    std::array<engine::GameObject*, kLevels> obj{};   // "Level_1" ... "Level_25"
    std::array<engine::GameObject*, kLevels> obj2{};  // "Level_1_Anim" ... "Level_25_Anim"
    std::vector<std::string> rainBowAnimation, rainAnimation, moonAnimation, snowFallAnimation,
        levelAnimation;
    int High_Score = 0;
    bool is_login = false;
    engine::GameObject* PrivacyPolicy_Prompt = nullptr;
    engine::ScrollBar* ScrollBar = nullptr;
    int count = 0;  // 0 folded in, 1 folded out
    int counter = 0, counter2 = 0, counter3 = 0, counter4 = 0;
    int counter5 = 0;
    int openLevel = 0;  // 0-based index of the highest open level

    void configure(engine::Config& c) override;
    void start() override;
    void update() override;

    void btnPlay();
    void btnHelp();
    void btnAbout();
    void btnBack();
    void btnShare();
    void btnWinner();
    void soundONOFF();
    void expandAll();
    void Policy_Btn();
    void Policy_Close();
    void GameLevel1();
    template <int N>
    void GameLevel() {
        levelButton(N);
    }
    void skipTutorail();

    void Play();
    void unlockLevels();
    engine::Routine spriteChange();
    engine::Routine levelSpriteChange();

    // The world scene of a level, or "" for a number outside 1-25.
    static std::string sceneOf(int level);

    static const engine::HandlerTable<Main> handlers;

  private:
    // The help, main, level-select and tutorial panels at once.
    void panels(bool help, bool menu, bool levelMenu, bool tutorial);
    void panelButton(bool help, bool menu, bool levelMenu, bool tutorial);
    void levelButton(int n);
    bool levelOpen(int n) const;
    // A locked level's button shakes when pressed: it says "not yet" without a sound.
    engine::Routine shake(int n);
    // The stars of the levels done, and the focus of the keys on the newest open level.
    void showLevelsDone();
    int shaking_ = -1;  // the level button that shakes, 0-based
    float shakeFrom_ = 0;
    void setSprite(engine::GameObject* o, const std::string& name);
    void showSound(bool on);
    void bindObjects();
    void requireBound() const;
    bool bound_ = false;
    engine::GameObject* scrollObject_ = nullptr;
};

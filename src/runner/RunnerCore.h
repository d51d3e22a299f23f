#pragma once
// The runner shared by the five worlds: run state and frame loop, motion, jump and camera, the
// level layout, track recycling, contacts and pickups, death, continue and level completion,
// star and gun power. What a world is made of comes from its WorldDef tables; the few things
// that no table can say are the virtual steps below, which a world overrides.
//
// Field names are the game's own. A world's own objects are held in table order: platform_A is
// platforms[0], gap_B is gaps[1], and so on.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "runner/WorldDef.h"
#include "state/RunStatics.h"

namespace engine {
class Animation;
class CharacterController;
class Label;
class SpriteRenderer;
enum class CollisionFlags : uint8_t;
}  // namespace engine

namespace runner {

class RunnerCore : public engine::Behaviour {
  public:
    static constexpr int PLAY = state::PLAY, OVER = state::OVER, PAUSE = state::PAUSE;
    static constexpr int RUNNING = 1, LOWER_JUMP = 2, HIGHER_JUMP = 3;

    RunnerCore(const WorldDef& def, state::RunStatics& statics);

    // The most recently fired bullet, shared by the runners of all five worlds (the game keeps
    // it as moveCharacter.bullet).
    static engine::ObjectRef bullet;

    // --- State (the game's names) ---------------------------------------------------------
    // The world's statics, shared by every load of its scene.
    int& gamestate;
    int& playerState;
    engine::Vec2& DifferencePosition;
    engine::Vec2 InitialPosition, FinalPosition;
    bool starPower = false;
    bool gunPower = false;
    float pos_camera = 0, pos_home = 0, pos_character = 0;
    engine::CharacterController* character = nullptr;
    engine::Vec3 moveDirection, moveDirection_Cam, moveDirection_Back;
    engine::Vec3 death_StartPos, death_EndPos, death_Target;
    bool isSaveYes = false;
    float character_offset_x = 0.875f;
    float runningFrateRate_Gap = 0.1f;
    float runningFrateRate = 0.1f;
    int old_score = 0;
    float currentTime = 0;
    float starPowerTimeLimit = -1;
    int count_bullet = 5;
    int counter = 0;

    // The shared pages, HUD and power-ups.
    engine::GameObject* sprite_tap = nullptr;          // "tapToRunPage"
    engine::GameObject* sprite_btn_Pause = nullptr;    // "btn_Pause"
    engine::GameObject* sprite_btn_Fire = nullptr;     // "btn_fire"
    engine::GameObject* sprite_replay = nullptr;       // "replayPage"
    engine::GameObject* sprite_nextLevel = nullptr;    // "nextLevelPage"
    engine::GameObject* sprit_exit = nullptr;          // "exitPage"
    engine::GameObject* obj_lbl_heart = nullptr;       // "lbl_heart"
    engine::GameObject* obj_score = nullptr;           // "lbl_score"
    engine::GameObject* obj_Gun = nullptr;             // "gun_power"
    engine::GameObject* obj_Heart = nullptr;           // "heart_power"
    engine::GameObject* obj_Star = nullptr;            // "star_power"
    engine::GameObject* obj_label_fire = nullptr;      // "lbl_bullet"
    engine::GameObject* panel_score = nullptr;         // "Panel - SubmitBoard"
    engine::GameObject* obj_BuyHeartPrompt = nullptr;  // "BuyHeartPrompt"
    engine::GameObject* parent_home = nullptr;         // "parent_home"
    engine::GameObject* obj_home = nullptr;            // the goal
    engine::GameObject* obj_back = nullptr;            // the background moved with the camera
    engine::Label* label_score = nullptr;
    engine::Label* label_fire = nullptr;
    engine::Label* label_heart = nullptr;

    // The world's own objects, in the order of its tables.
    std::vector<engine::GameObject*> platforms, gaps, obstacles;
    std::vector<float> platformX, gapX;  // stored x of this frame
    std::vector<std::vector<engine::GameObject*>> sceneryObjects;
    std::vector<std::vector<float>> sceneryX;

    // --- Engine callbacks -----------------------------------------------------------------
    void start() override;
    void update() override;
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    void onApplicationPause(bool) override { suspension(); }
    void onApplicationFocus(bool) override { suspension(); }
    // Every pause, resume, focus loss and focus gain of the app pauses the run.
    void suspension();

    // --- Buttons ----------------------------------------------------------------------------
    void tapToRun();
    void pauseGame();
    void exitYes();
    void exitNo();
    void fireBullet();
    void saveYes();
    void cancel();
    void resume();
    void mainMenu();
    void mainMenu2();
    void nextLevel();

    // --- Called by other components ---------------------------------------------------------
    void AfterBuy();
    void SetSubmitScore_On();
    void SetSubmitScore_Off();

    // --- Steps ------------------------------------------------------------------------------
    void manageLevels();
    void managePlayerState();
    void manageCamera();
    void manageCharaterMoveandJump();
    void manageTouch();
    void reuseObjects();
    void manageAnimations();
    void starPowerOn();
    void saveMestarPowerOn();
    void starPowerOff();
    void fallDeath();
    void obstacleDeath();
    void DeathMovement();
    void DeathAnimation();
    engine::Routine gameOver();

    const WorldDef& def() const { return def_; }
    state::RunStatics& run() { return run_; }
    int level() const;
    // The run was ended by a death and not continued yet.
    bool runEnded() const { return runEnded_; }

  protected:
    // The one thing a table cannot say: the rain world's background routine.
    virtual void afterCamera() {}
    void onGoal();

    // Shared outcome sequences.
    void defeat(engine::GameObject& obstacle);
    void starKill(engine::GameObject& obstacle, bool squash);
    void bestScoreCheck();
    void LeaderBoard();
    void updateLevelArray();
    void continuePaid();
    void unlockNextLevel();
    void submitPanelStart();
    void coinBurst(engine::Vec3 at);
    void setSheet(engine::Vec2 offset);
    void setPauseSprite(const char* sprite);
    void show(engine::GameObject* o, bool on);
    bool showing(engine::GameObject* o) const;
    void refreshHud();
    void loadScene(const std::string& scene);

    bool isHitHome = false;  // the base world unlocks when its next-level page is left
    bool is_login = false;

  private:
    void jumpRule();
    void landingRule(bool jumpKeyStep);
    void runningFrameStep();
    bool belowFallLine(bool jumpKeyStep) const;
    void restore(int obstacle);
    void reusePlatform(int p, float x, bool zeroZ, const std::vector<int>& resets);
    float storedRef(char platform, char gap) const;
    void applyContact(Outcome outcome, engine::GameObject& other, engine::CollisionFlags flags);
    void collectPowerUp(engine::GameObject& other);
    engine::GameObject* mainCamera();

    const WorldDef& def_;
    state::RunStatics& run_;
    // A death ended the run: nothing but a paid continue may set it back to play.
    bool runEnded_ = false;
    engine::SpriteRenderer* sheet_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    engine::GameObject* layoutGroup_ = nullptr;
    engine::GameObject* nextButton_ = nullptr;
    // The objects an animation window plays clips on; each one's clip player is found on first
    // use and kept (an object's first player stays its first), not looked up every frame.
    struct AnimatedObject {
        engine::GameObject* object;
        const char* clip;
        engine::Animation* player = nullptr;
        engine::Animation* animation();
    };
    std::vector<std::vector<AnimatedObject>> animClips_;
    std::vector<engine::GameObject*> animProbes_;
};

}  // namespace runner

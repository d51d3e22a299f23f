// The runner: scene start, the frame, the buttons of the run, suspension.

#include "runner/RunnerCore.h"

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "runner/runner_detail.h"
#include "state/Main.h"
#include "state/SoundHandler.h"
#include "state/store.h"

namespace runner {
using namespace detail;

// Shared by all runners and overwritten by each shot, so it refers to the latest bullet only.
engine::ObjectRef RunnerCore::bullet;

RunnerCore::RunnerCore(const WorldDef& def, state::RunStatics& statics)
    : gamestate(statics.gamestate),
      playerState(statics.playerState),
      DifferencePosition(statics.DifferencePosition),
      def_(def),
      run_(statics) {}

int RunnerCore::level() const {
    return state::Main::gameLevel;
}

GameObject* RunnerCore::mainCamera() {
    return camera_;
}

// --- Scene start ------------------------------------------------------------------------------

void RunnerCore::start() {
    // Everything is looked up by name once. The names a world may leave out are guarded by its
    // definition, and their pointers are then not set here, which is why show and showing accept
    // null.
    sprite_tap = &requireObject("tapToRunPage");
    sprite_btn_Pause = &requireObject("btn_Pause");
    sprite_btn_Fire = &requireObject("btn_fire");
    sprite_replay = &requireObject("replayPage");
    sprite_nextLevel = &requireObject("nextLevelPage");
    sprit_exit = &requireObject("exitPage");
    obj_lbl_heart = &requireObject("lbl_heart");
    obj_score = &requireObject("lbl_score");
    obj_Gun = &requireObject("gun_power");
    obj_Heart = &requireObject("heart_power");
    if (def_.bindStar) obj_Star = &requireObject("star_power");
    obj_label_fire = &requireObject("lbl_bullet");
    panel_score = &requireObject("Panel - SubmitBoard");
    obj_BuyHeartPrompt = &requireObject("BuyHeartPrompt");
    parent_home = &requireObject("parent_home");
    obj_home = &requireObject(def_.home);
    if (def_.background) obj_back = &requireObject(def_.background);
    if (def_.layoutGroup) layoutGroup_ = &requireObject(def_.layoutGroup);
    if (def_.nextButton) nextButton_ = &requireObject(def_.nextButton);
    camera_ = &requireObject("Main Camera");
    label_score = &requireComponent<engine::Label>(*obj_score);
    label_fire = &requireComponent<engine::Label>(*obj_label_fire);
    label_heart = &requireComponent<engine::Label>(*obj_lbl_heart);

    // The lists are emptied before filling, so a second start does not double their entries.
    platforms.clear();
    for (auto* n : def_.platforms)
        platforms.push_back(&requireObject(n));
    gaps.clear();
    for (auto* n : def_.gaps)
        gaps.push_back(&requireObject(n));
    obstacles.clear();
    for (auto& o : def_.obstacles) {
        obstacles.push_back(&requireObject(o.name));
        // The result is dropped on purpose: the call only makes a missing position source show up
        // at scene start instead of in the middle of a run.
        if (o.positionOf) requireObject(o.positionOf);
    }
    // Entry i of platformX belongs to platforms[i], and gapX pairs with gaps the same way; the
    // sizes must stay equal.
    platformX.assign(platforms.size(), 0);
    gapX.assign(gaps.size(), 0);
    sceneryObjects.clear();
    sceneryX.clear();
    for (auto& chain : def_.scenery) {
        std::vector<GameObject*> objs;
        for (auto* n : chain.objects)
            objs.push_back(&requireObject(n));
        sceneryObjects.push_back(std::move(objs));
        // One row for each chain and one slot for each object, so sceneryX has the same shape as
        // sceneryObjects.
        sceneryX.emplace_back(chain.objects.size(), 0.0f);
    }
    animProbes_.clear();
    animClips_.clear();
    for (auto& w : def_.animations) {
        animProbes_.push_back(&requireObject(w.probe));
        std::vector<AnimatedObject> clips;
        for (auto& [obj, clip] : w.clips)
            clips.push_back({&requireObject(obj), clip});
        animClips_.push_back(std::move(clips));
    }
    character = &requireComponent<engine::CharacterController>(gameObject());
    sheet_ = gameObject().getInChildren<engine::SpriteRenderer>();

    // The run waits in PAUSE until tapToRun sets PLAY. The tap page is not among the objects
    // hidden here, since it is the way into the run.
    gamestate = PAUSE;
    for (auto* o : {sprite_btn_Pause, sprite_btn_Fire, sprite_replay, sprite_nextLevel, panel_score,
                    obj_BuyHeartPrompt, sprit_exit})
        o->setActive(false);
    manageLevels();
}

// --- The frame --------------------------------------------------------------------------------

void RunnerCore::update() {
    // These positions are read before any step of this frame runs, so they hold where things stood
    // at its start.
    pos_camera = camera_->transform().position().x;
    pos_character = transform().position().x;
    pos_home = obj_home->transform().position().x;
    if (gamestate == PLAY) {
        // Time counts only in PLAY, so the star power limits, which are set on this clock, stand
        // still during a pause.
        currentTime += engine().deltaTime();
        refreshHud();
        setPauseSprite("pause_play");
    }
    // Checked after the clock has advanced, so a power that runs out in this frame is gone before
    // the runner moves.
    if (starPower) starPowerOff();
    managePlayerState();
    manageCamera();
    manageCharaterMoveandJump();
    manageTouch();
    // Each world fixes whether its animation probes are looked at before or after objects are
    // reused; swapping the two can change what the probes see.
    if (def_.animationsBeforeRecycling) {
        manageAnimations();
        reuseObjects();
    } else {
        reuseObjects();
        manageAnimations();
    }
    // The back key is ignored while one of these pages is up, so the exit prompt does not open
    // over them.
    if (engine().input().backKeyDown() && !showing(obj_BuyHeartPrompt) && !showing(panel_score) &&
        !showing(sprite_nextLevel) && !showing(sprite_replay) && !showing(sprite_tap)) {
        if (counter == 0 || counter == 1) {
            // counter is left as it was, so exitNo can tell a run that was in play (0) from one
            // already paused (1).
            gamestate = PAUSE;
            engine().setTimeScale(0);
        }
        show(sprit_exit, true);
        show(sprite_btn_Pause, false);
    }
}

void RunnerCore::refreshHud() {
    label_score->text = std::to_string(state::store::coin);
    label_heart->text = std::to_string(state::store::heart);
}

// --- Buttons of the run ---------------------------------------------------------------------

void RunnerCore::tapToRun() {
    if (runEnded_) return;
    state::SoundHandler::istapToRun = true;
    show(sprite_tap, false);
    show(sprite_btn_Pause, true);
    gamestate = PLAY;
    engine().setTimeScale(1);
    // Runner, camera and background get the same forward speed, so they set off together.
    moveDirection.x = moveDirection_Cam.x = moveDirection_Back.x = def_.runSpeed;
    // A run continued after a save starts under protection, with a small upward motion, and gets
    // its fire button back if the gun was held. The flag stays set until starPowerOff clears it.
    if (isSaveYes) {
        saveMestarPowerOn();
        setSheet(kStarRow);
        moveDirection.y = 1;
        if (gunPower) show(sprite_btn_Fire, true);
    }
}

void RunnerCore::pauseGame() {
    if (runEnded_) return;  // a dead runner has nothing to pause or resume
    // counter works as the switch: the first press takes it from 0 to 1 and freezes time, the
    // second takes it back. With another value the button does nothing.
    if (counter == 0) {
        counter = 1;
        gamestate = PAUSE;
        engine().setTimeScale(0);
        setPauseSprite("play_pause");
        show(sprite_btn_Fire, false);
    } else if (counter == 1) {
        counter = 0;
        gamestate = PLAY;
        engine().setTimeScale(1);
        setPauseSprite("pause_play");
        if (gunPower) show(sprite_btn_Fire, true);
    }
}

void RunnerCore::exitYes() {
    // The exit prompt and the pause both set the time scale to 0; it is restored first so that the
    // home screen does not open frozen.
    engine().setTimeScale(1);
    loadScene("HomeScreen");
}

void RunnerCore::exitNo() {
    show(sprit_exit, false);
    if (runEnded_) {
        // Staying lets the death fall and the replay page go on; the run stays over.
        if (counter == 0) engine().setTimeScale(1);
        return;
    }
    // Only a run that was in play goes on. With counter at 1 the prompt closes over a run that
    // stays paused, and the player resumes it with the pause button.
    if (counter == 0) {
        engine().setTimeScale(1);
        gamestate = PLAY;
    }
    show(sprite_btn_Pause, true);
}

void RunnerCore::suspension() {
    // Sets the paused state outright instead of toggling it, so a suspension during a pause cannot
    // resume the run. The time scale is not changed here.
    counter = 1;
    gamestate = PAUSE;
    setPauseSprite("play_pause");
    show(sprite_btn_Fire, false);
}

// --- Small helpers ----------------------------------------------------------------------------

void RunnerCore::setSheet(Vec2 offset) {
    // The sheet comes from a search of the children that may find nothing; then the call has no
    // effect.
    if (sheet_) sheet_->material.setTextureOffset("_MainTex", offset);
}

void RunnerCore::setPauseSprite(const char* sprite) {
    if (auto* s = sprite_btn_Pause ? sprite_btn_Pause->get<engine::UISprite>() : nullptr)
        s->spriteName = sprite;
}

void RunnerCore::show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

bool RunnerCore::showing(GameObject* o) const {
    return o && o->activeSelf();
}

void RunnerCore::loadScene(const std::string& scene) {
    engine().loadScene(scene);
}
}  // namespace runner

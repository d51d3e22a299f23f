#include "runner/RunnerCore.h"

#include <algorithm>
#include <cmath>

#include "ads/AdEngine.h"
#include "frontend/Main.h"
#include "frontend/SoundHandler.h"
#include "frontend/StoreManagerScript.h"
#include "frontend/progress.h"
#include "frontend/store.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/host/host_bridge.h"
#include "platform/host/host_error.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/sprite_renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"
#include "runner/moveCharacter.h"

namespace runner {
using engine::CollisionFlags;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
// Motion constants shared by every world.
constexpr float kFirstJump = 12;
constexpr float kSecondJump = 8;
constexpr float kGravity = 30;
constexpr float kSwipe = 15;        // touch units (pixels) upward for a jump
constexpr float kFallLine = -13;
constexpr float kStarSeconds = 8;
constexpr float kProtectionSeconds = 3;
constexpr float kBulletImpulse = 20;
constexpr float kBulletLife = 0.5f;
constexpr int kContinueHearts = 2;
constexpr float kStoreLift = 8;     // a continue after the coin store
constexpr double kDeathFallDelay = 1, kDeathFallStep = 0.1, kReplayDelay = 1.5;
constexpr int kCoinsPerObstacle = 50;

const Vec2 kRunFrameRow{0, 0};
const Vec2 kStarRow{0, 0.3333f};
const Vec2 kDeathFrame{0.75f, 0.6666f};

int letter(char c) { return c - 'A'; }

void playUnlessPlaying(GameObject* o, const char* clip) {
    if (!o || !clip) return;
    if (auto* a = o->get<engine::Animation>(); a && !a->isPlaying(clip)) a->play(clip);
}

void stopClip(GameObject* o, const char* clip) {
    if (auto* a = o ? o->get<engine::Animation>() : nullptr) a->stop(clip);
}

void setColliderEnabled(GameObject& o, bool on) {
    if (auto* c = o.get<engine::BoxCollider>()) c->setEnabled(on);
}

void activateSubtree(GameObject& o) {
    o.setActive(true);
    for (auto* c : o.children()) activateSubtree(*c);
}

bool exactly(CollisionFlags f, CollisionFlags want) { return f == want; }
}  // namespace

RunnerCore::RunnerCore(const WorldDef& def, RunStatics& statics)
    : gamestate(statics.gamestate),
      playerState(statics.playerState),
      DifferencePosition(statics.DifferencePosition),
      def_(def),
      run_(statics) {}

int RunnerCore::level() const { return Main::gameLevel; }

GameObject* RunnerCore::mainCamera() { return camera_; }

// --- Scene start ------------------------------------------------------------------------------

void RunnerCore::start() {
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
    camera_ = &requireObject("Main Camera");
    label_score = &requireComponent<engine::Label>(*obj_score);
    label_fire = &requireComponent<engine::Label>(*obj_label_fire);
    label_heart = &requireComponent<engine::Label>(*obj_lbl_heart);

    platforms.clear();
    for (auto* n : def_.platforms) platforms.push_back(&requireObject(n));
    gaps.clear();
    for (auto* n : def_.gaps) gaps.push_back(&requireObject(n));
    obstacles.clear();
    for (auto& o : def_.obstacles) {
        obstacles.push_back(&requireObject(o.name));
        if (o.positionOf) requireObject(o.positionOf);
    }
    platformX.assign(platforms.size(), 0);
    gapX.assign(gaps.size(), 0);
    sceneryObjects.clear();
    sceneryX.clear();
    for (auto& chain : def_.scenery) {
        std::vector<GameObject*> objs;
        for (auto* n : chain.objects) objs.push_back(&requireObject(n));
        sceneryObjects.push_back(std::move(objs));
        sceneryX.emplace_back(chain.objects.size(), 0.0f);
    }
    animProbes_.clear();
    animClips_.clear();
    for (auto& w : def_.animations) {
        animProbes_.push_back(&requireObject(w.probe));
        std::vector<std::pair<GameObject*, const char*>> clips;
        for (auto& [obj, clip] : w.clips) clips.push_back({&requireObject(obj), clip});
        animClips_.push_back(std::move(clips));
    }
    character = &requireComponent<engine::CharacterController>(gameObject());
    sheet_ = gameObject().getInChildren<engine::SpriteRenderer>();

    gamestate = PAUSE;
    for (auto* o : {sprite_btn_Pause, sprite_btn_Fire, sprite_replay, sprite_nextLevel, panel_score,
                    obj_BuyHeartPrompt, sprit_exit})
        o->setActive(false);
    manageLevels();
}

// --- The frame --------------------------------------------------------------------------------

void RunnerCore::update() {
    pos_camera = camera_->transform().position().x;
    pos_character = transform().position().x;
    pos_home = obj_home->transform().position().x;
    if (gamestate == PLAY) {
        currentTime += engine().deltaTime();
        refreshHud();
        setPauseSprite("pause_play");
    }
    if (starPower) starPowerOff();
    managePlayerState();
    manageCamera();
    manageCharaterMoveandJump();
    manageTouch();
    if (def_.animationsBeforeRecycling) {
        manageAnimations();
        reuseObjects();
    } else {
        reuseObjects();
        manageAnimations();
    }
    if (engine().input().backKeyDown() && !showing(obj_BuyHeartPrompt) && !showing(panel_score) &&
        !showing(sprite_nextLevel) && !showing(sprite_replay) && !showing(sprite_tap)) {
        if (counter == 0 || counter == 1) {
            gamestate = PAUSE;
            engine().setTimeScale(0);
        }
        show(sprit_exit, true);
        show(sprite_btn_Pause, false);
    }
}

void RunnerCore::refreshHud() {
    label_score->text = std::to_string(store::coin);
    label_heart->text = std::to_string(store::heart);
}

// --- Buttons of the run ---------------------------------------------------------------------

void RunnerCore::tapToRun() {
    SoundHandler::istapToRun = true;
    show(sprite_tap, false);
    show(sprite_btn_Pause, true);
    gamestate = PLAY;
    engine().setTimeScale(1);
    moveDirection.x = moveDirection_Cam.x = moveDirection_Back.x = def_.runSpeed;
    if (isSaveYes) {
        saveMestarPowerOn();
        setSheet(kStarRow);
        moveDirection.y = 1;
        if (gunPower) show(sprite_btn_Fire, true);
    }
}

void RunnerCore::pauseGame() {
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
    engine().setTimeScale(1);
    loadScene("HomeScreen");
}

void RunnerCore::exitNo() {
    if (counter == 0) {
        engine().setTimeScale(1);
        gamestate = PLAY;
    }
    show(sprit_exit, false);
    show(sprite_btn_Pause, true);
}

void RunnerCore::suspension() {
    counter = 1;
    gamestate = PAUSE;
    setPauseSprite("play_pause");
    show(sprite_btn_Fire, false);
}

// --- Motion -----------------------------------------------------------------------------------

void RunnerCore::jumpRule() {
    if (gamestate != PLAY) return;
    if (playerState == RUNNING && character->isGrounded()) {
        playerState = LOWER_JUMP;
        moveDirection.y = kFirstJump;
        SoundHandler::isJump = true;
    } else if (playerState == LOWER_JUMP) {
        playerState = HIGHER_JUMP;
        moveDirection.y = kSecondJump;
        SoundHandler::isJump = true;
    }
}

void RunnerCore::landingRule(bool jumpKeyStep) {
    if (!character->isGrounded() || gamestate != PLAY) return;
    bool down = jumpKeyStep && def_.landingInclusive ? moveDirection.y <= def_.landingBelow
                                                     : moveDirection.y < (jumpKeyStep ? def_.landingBelow : 0);
    if (down) playerState = RUNNING;
}

bool RunnerCore::belowFallLine(bool jumpKeyStep) const {
    float y = transform().localPosition().y;
    return jumpKeyStep && def_.fallAtLine ? y <= kFallLine : y < kFallLine;
}

void RunnerCore::runningFrameStep() {
    if (playerState != RUNNING || currentTime < runningFrateRate) return;
    runningFrateRate = currentTime + runningFrateRate_Gap;
    character_offset_x = character_offset_x < 0.1f ? 0.875f : character_offset_x - 0.125f;
    setSheet({character_offset_x, starPower ? kStarRow.y : kRunFrameRow.y});
}

void RunnerCore::managePlayerState() {
    if (engine().input().buttonDown("Jump")) jumpRule();
    landingRule(true);
    if (belowFallLine(true) && gamestate == PLAY) fallDeath();
    runningFrameStep();
}

void RunnerCore::manageCamera() {
    CollisionFlags f = character->collisionFlags();
    float dt = engine().deltaTime();
    if ((exactly(f, CollisionFlags::Below) || exactly(f, CollisionFlags::None)) && gamestate == PLAY &&
        pos_home - pos_camera > def_.cameraStop) {
        camera_->transform().translate(moveDirection_Cam * dt);
        if (obj_back) obj_back->transform().translate(moveDirection_Back * dt);
    }
    if (def_.cameraLead && pos_camera - pos_character > *def_.cameraLead)
        pos_camera = pos_character + *def_.cameraLead;
    afterCamera();
}

void RunnerCore::manageCharaterMoveandJump() {
    float dt = engine().deltaTime();
    if (gamestate == PLAY) {
        character->move(moveDirection * dt);
        moveDirection.y += -kGravity * dt;
    }
    if (character->isGrounded() && moveDirection.y < def_.groundedFloor) moveDirection.y = def_.groundedFloor;
}

void RunnerCore::manageTouch() {
    auto& in = engine().input();
    if (in.touchCount() > 0) {
        const engine::Touch& t = in.touch(0);
        if (t.phase == engine::TouchPhase::Began) InitialPosition = t.position;
        if (t.phase == engine::TouchPhase::Ended) {
            FinalPosition = t.position;
            DifferencePosition = FinalPosition - InitialPosition;
            if (DifferencePosition.y > kSwipe && gamestate == PLAY) jumpRule();
            landingRule(false);
            if (belowFallLine(false) && gamestate == PLAY) fallDeath();
        }
    }
    runningFrameStep();
}

// --- Level layout and recycling ---------------------------------------------------------------

void RunnerCore::manageLevels() {
    const LevelLayout* lay = nullptr;
    for (auto& l : def_.levels)
        if (l.level == level()) lay = &l;
    if (!lay) return;  // any other level keeps the scene's own layout
    for (size_t i = 0; i < platforms.size() && i < lay->platforms.size(); ++i)
        platforms[i]->transform().setLocalPosition({lay->platforms[i], def_.platformY, 0});
    for (size_t i = 0; i < gaps.size() && i < lay->gaps.size(); ++i) {
        float y = def_.gapY.at(i);
        if (i < lay->gapY.size() && lay->gapY[i]) y = *lay->gapY[i];
        gaps[i]->transform().setLocalPosition({lay->gaps[i], y, def_.gapZ});
    }
    if (layoutGroup_ && lay->showGroup) {
        // The whole group, every object under it included.
        std::vector<GameObject*> stack{layoutGroup_};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->setActive(*lay->showGroup);
            for (auto* c : o->children()) stack.push_back(c);
        }
    }
    auto place = [](GameObject* o, const std::optional<Vec2>& at) {
        if (o && at) o->transform().setLocalPosition({at->x, at->y, 0});
    };
    place(obj_Gun, lay->gun);
    place(obj_Star, lay->star);
    place(obj_Heart, lay->heart);
    parent_home->transform().setLocalPosition({lay->home, def_.homeY, 0});
}

void RunnerCore::restore(int index) {
    const ObstacleDef& d = def_.obstacles.at(size_t(index));
    GameObject* o = obstacles[size_t(index)];
    setColliderEnabled(*o, true);
    GameObject* placed = d.positionOf ? findObject(d.positionOf) : o;
    if (placed) placed->transform().setLocalPosition(d.position);
    o->transform().setLocalScale(d.scale);
    playUnlessPlaying(o, d.clip);
}

void RunnerCore::reusePlatform(int p, float x, bool zeroZ, const std::vector<int>& resets) {
    for (int r : resets) restore(r);
    GameObject* plat = platforms[size_t(p)];
    activateSubtree(*plat);
    Vec3 lp = plat->transform().localPosition();
    plat->transform().setLocalPosition({x, lp.y, zeroZ ? 0.0f : lp.z});
}

float RunnerCore::storedRef(char platform, char gap) const {
    return platform ? platformX[size_t(letter(platform))] : gapX[size_t(letter(gap))];
}

void RunnerCore::reuseObjects() {
    for (size_t c = 0; c < def_.scenery.size(); ++c)
        for (size_t i = 0; i < sceneryObjects[c].size(); ++i) {
            auto& t = sceneryObjects[c][i]->transform();
            sceneryX[c][i] = def_.scenery[c].localX ? t.localPosition().x : t.position().x;
        }
    bool inWorldLevels = level() >= def_.firstLevel && level() <= def_.lastLevel;
    for (size_t i = 0; i < platforms.size(); ++i) platformX[i] = platforms[i]->transform().position().x;
    if (inWorldLevels && pos_home - pos_camera > def_.platformGate) {
        for (auto& g : def_.gapRules)
            if (g.level == level()) gapX[size_t(letter(g.gap))] = gaps[size_t(letter(g.gap))]->transform().localPosition().x;
        for (auto& r : def_.platformRules) {
            if (r.level != level()) continue;
            if (r.refGap)  // a rule that counts from a gap reads that gap too
                gapX[size_t(letter(r.refGap))] = gaps[size_t(letter(r.refGap))]->transform().localPosition().x;
            if (pos_camera - platformX[size_t(letter(r.platform))] > r.behind) {
                const auto& resets = r.resets ? *r.resets : def_.platformGroups.at(size_t(letter(r.platform)));
                reusePlatform(letter(r.platform), storedRef(r.ref, r.refGap) + r.offset, r.zeroZ, resets);
                break;  // at most one platform a frame
            }
        }
        for (auto& g : def_.gapRules) {
            if (g.level != level()) continue;
            size_t gi = size_t(letter(g.gap));
            if (pos_camera - gapX[gi] > g.behind) {
                auto& t = gaps[gi]->transform();
                Vec3 lp = t.localPosition();
                t.setLocalPosition({platformX[size_t(letter(g.ref))] + g.offset, lp.y, lp.z});
                break;
            }
        }
    }
    if (pos_home - pos_camera > def_.sceneryGate) {
        for (size_t c = 0; c < def_.scenery.size(); ++c) {
            const SceneryChain& chain = def_.scenery[c];
            for (auto& r : chain.rules) {
                if (pos_camera - sceneryX[c][size_t(r.object)] <= r.behind) continue;
                auto& t = sceneryObjects[c][size_t(r.object)]->transform();
                Vec3 yz = r.yzFrom >= 0 ? sceneryObjects[c][size_t(r.yzFrom)]->transform().localPosition()
                                        : t.localPosition();
                t.setLocalPosition({sceneryX[c][size_t(r.ref)] + r.offset, yz.y, yz.z});
                break;
            }
        }
    }
}

// --- Obstacle animation -----------------------------------------------------------------------

void RunnerCore::manageAnimations() {
    bool anyCat = false, sawCat = false;
    for (size_t i = 0; i < def_.animations.size(); ++i) {
        const AnimWindow& w = def_.animations[i];
        float d = pos_camera - animProbes_[i]->transform().position().x;
        bool inside = d > w.lo && (w.hiInclusive ? d <= w.hi : d < w.hi);
        bool on = inside && gamestate == PLAY && (w.onlyLevel == 0 || level() == w.onlyLevel);
        for (auto& [obj, clip] : animClips_[i]) {
            if (on)
                playUnlessPlaying(obj, clip);
            else
                stopClip(obj, clip);
        }
        if (w.catSound) {
            sawCat = true;
            anyCat |= on;
        }
    }
    if (sawCat) SoundHandler::isCatSound = anyCat;
}

// --- Contacts ---------------------------------------------------------------------------------

void RunnerCore::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    GameObject& other = *hit.gameObject;
    // The flags are those of the move before this one, as the controller keeps them.
    CollisionFlags f = hit.controller->collisionFlags();
    const std::string& tag = other.tag();
    for (const ContactRule& r : def_.contacts) {
        if (tag != r.tag) continue;
        bool holds = r.when == When::Always ||
                     (r.when == When::Standing && engine::has(f, CollisionFlags::Below)) ||
                     (r.when == When::NoneOrAbove &&
                      (exactly(f, CollisionFlags::None) || exactly(f, CollisionFlags::Above)));
        if (!holds) continue;
        applyContact(r.outcome, other, f);
        break;
    }
    collectPowerUp(other);
}

void RunnerCore::applyContact(Outcome outcome, GameObject& other, CollisionFlags f) {
    switch (outcome) {
        case Outcome::Defeat: defeat(other); break;
        case Outcome::StarKillOrDeath:
            if (starPower)
                starKill(other, false);
            else
                obstacleDeath();
            break;
        case Outcome::StarKillSquashOrDeath:
            if (starPower)
                starKill(other, true);
            else
                obstacleDeath();
            break;
        case Outcome::Roof:
            if (exactly(f, CollisionFlags::Above) || (def_.roofPushOnNone && exactly(f, CollisionFlags::None)))
                moveDirection.y -= 5;
            if (exactly(f, CollisionFlags::Below)) playerState = LOWER_JUMP;
            break;
        case Outcome::LowerRoof:
            if (exactly(f, CollisionFlags::Above) || exactly(f, CollisionFlags::None)) moveDirection.y -= 5;
            break;
        case Outcome::Home: onGoal(); break;
    }
}

void RunnerCore::collectPowerUp(GameObject& other) {
    if (other.compareTag("star")) {
        other.setActive(false);
        SoundHandler::istookPower = true;
        starPowerOn();
    }
    if (other.compareTag("gun")) {
        other.setActive(false);
        gunPower = true;
        SoundHandler::istookPower = true;
        show(sprite_btn_Fire, true);
        store::coin += kCoinsPerObstacle;
    }
    if (other.compareTag("heart")) {
        SoundHandler::isHeartPower = true;
        other.setActive(false);
        store::heart += 1;
    }
}

void RunnerCore::coinBurst(Vec3 at) {
    engine().instantiate("Prefabs/ScoreCoin", at, engine::Quat::euler(def_.burstRotation));
}

void RunnerCore::defeat(GameObject& o) {
    for (auto* clip : def_.defeat.stopClips)
        if (auto* a = o.get<engine::Animation>(); a && a->isPlaying(clip)) {
            a->stop(clip);
            break;
        }
    SoundHandler::isObstacleDeath = true;
    setColliderEnabled(o, false);
    coinBurst(transform().position());
    Vec3 cs = transform().localScale();
    o.transform().setLocalScale({cs.x + def_.defeat.squash.x, cs.y, cs.z + def_.defeat.squash.y});
    Vec3 lp = o.transform().localPosition();
    o.transform().setLocalPosition({lp.x, lp.y - def_.defeat.lower, def_.defeat.zeroZ ? 0.0f : lp.z});
    store::coin += kCoinsPerObstacle;
}

void RunnerCore::starKill(GameObject& o, bool squash) {
    SoundHandler::isObstacleDeath = true;
    o.setActive(false);
    coinBurst(transform().position());
    if (squash) {
        Vec3 cs = transform().localScale();
        o.transform().setLocalScale({cs.x + def_.defeat.squash.x, cs.y, cs.z + def_.defeat.squash.y});
    }
    store::coin += kCoinsPerObstacle;
}

void RunnerCore::onGoal() {
    bool gameEnds = def_.gameEndLevel && level() == def_.gameEndLevel;
    if (def_.unlockAtGoal && !gameEnds) unlockNextLevel();
    SoundHandler::isLevelCompleted = true;
    gamestate = PAUSE;
    show(sprite_nextLevel, true);
    if (gameEnds && def_.nextButton) show(findObject(def_.nextButton), false);
    show(sprite_btn_Pause, false);
    show(sprite_btn_Fire, false);
}

// --- Star and gun power -----------------------------------------------------------------------

void RunnerCore::starPowerOn() {
    if (starPower && !def_.secondStarExtends) return;
    starPower = true;
    SoundHandler::isStarPower = true;
    starPowerTimeLimit = currentTime + kStarSeconds;
}

void RunnerCore::saveMestarPowerOn() {
    starPower = true;
    starPowerTimeLimit = currentTime + kProtectionSeconds;
    gameObject().setLayer("PlayerSaveLayer");
}

void RunnerCore::starPowerOff() {
    if (starPowerTimeLimit > currentTime) return;
    SoundHandler::isStarPower = false;
    starPower = false;
    setSheet({0, 0});
    gameObject().setLayer("Default");
    isSaveYes = false;
}

void RunnerCore::fireBullet() {
    if (gamestate != PLAY || count_bullet <= 0) return;
    --count_bullet;
    SoundHandler::isGun = true;
    label_fire->text = std::to_string(count_bullet);
    GameObject* b = engine().instantiate("bullet", transform().position(), {});
    moveCharacter::bullet = b;
    if (auto* body = b->get<engine::Rigidbody>()) body->addImpulse({kBulletImpulse, 0, 0});
    engine().destroy(b, kBulletLife);
}

// --- Death, continue and completion -----------------------------------------------------------

void RunnerCore::bestScoreCheck() {
    auto& prefs = engine().require<engine::Settings>();
    old_score = prefs.getInt("Old_Score");
    if (store::coin > old_score) {
        prefs.setInt("Old_Score", store::coin);
        SetSubmitScore_On();
    } else {
        SetSubmitScore_Off();
    }
}

void RunnerCore::LeaderBoard() {
    // The host may be unreachable; the death sequence must still show the replay page.
    try {
        auto bridge = engine::HostBridge(engine());
        is_login = bridge.isLogin();
        if (is_login) bridge.submitScoreOnGBoard(store::coin, "Best Score");
    } catch (const engine::HostCallError& e) {
        engine::log::warn("best score not sent to the game service: ", e.what());
    }
}

void RunnerCore::submitPanelStart() {
    // The submission panel's controller on "UI Root" comes with the online leaderboard; until
    // a scene has it there is nothing to prepare.
}

void RunnerCore::SetSubmitScore_On() {
    gamestate = PAUSE;
    switch (def_.newBest) {
        case WorldDef::NewBest::HostBoard:
            LeaderBoard();
            show(panel_score, false);
            show(sprite_replay, true);
            break;
        case WorldDef::NewBest::Quiet:
            show(panel_score, false);
            show(sprite_replay, false);
            break;
        case WorldDef::NewBest::Panel:
            show(panel_score, true);
            show(sprite_replay, false);
            break;
    }
    submitPanelStart();
}

void RunnerCore::SetSubmitScore_Off() {
    gamestate = PAUSE;
    show(panel_score, false);
    if (def_.replayAfterPanel && !showing(sprite_replay)) show(sprite_replay, true);
}

void RunnerCore::fallDeath() {
    if (def_.fallReplayFirst) show(sprite_replay, true);
    gamestate = OVER;
    if (AdEngine::_instance) AdEngine::_instance->fullAd();
    bestScoreCheck();
    if (def_.fallReplayFirst) {
        SoundHandler::isPlayerDeath = true;
        show(sprite_btn_Pause, false);
        show(sprite_btn_Fire, false);
        return;
    }
    show(sprite_replay, true);
    show(sprite_btn_Pause, false);
    show(sprite_btn_Fire, false);
    SoundHandler::isPlayerDeath = true;
}

void RunnerCore::obstacleDeath() {
    gamestate = OVER;
    if (AdEngine::_instance) AdEngine::_instance->fullAd();
    setSheet(kDeathFrame);
    bestScoreCheck();
    DeathMovement();
    SoundHandler::isPlayerDeath = true;
    startRoutine("gameOver", gameOver());
}

void RunnerCore::DeathMovement() {
    gamestate = PAUSE;
    death_StartPos = transform().position();
    death_EndPos = {death_StartPos.x, kFallLine, death_StartPos.z};
    death_Target = death_EndPos;
    invokeRepeating("DeathAnimation", kDeathFallDelay, kDeathFallStep, [this] { DeathAnimation(); });
}

void RunnerCore::DeathAnimation() {
    Vec3 p = transform().position();
    p = Vec3::lerp(p, death_Target, 10 * engine().deltaTime());
    transform().setPosition(p);
    if (Vec3::distance(p, death_Target) < 0.1f) cancelInvoke("DeathAnimation");
}

engine::Routine RunnerCore::gameOver() {
    co_await engine::wait(kReplayDelay);
    show(sprite_replay, true);
    show(sprite_btn_Pause, false);
    show(sprite_btn_Fire, false);
}

void RunnerCore::saveYes() {
    cancelInvoke("DeathAnimation");
    if (store::heart < kContinueHearts) {
        show(sprite_replay, false);
        show(obj_BuyHeartPrompt, true);
        StoreManagerScript::isOnceUpdateValue = true;
        return;
    }
    // A replay page still due from the death must not pop up in the continued run.
    stopRoutine("gameOver");
    isSaveYes = true;
    gamestate = PAUSE;
    engine().setTimeScale(0);
    show(sprite_replay, false);
    store::heart -= kContinueHearts;
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition({lp.x, lp.y + def_.continueLift, 0});
    show(sprite_tap, true);
}

void RunnerCore::cancel() {
    show(obj_BuyHeartPrompt, false);
    show(sprite_replay, true);
}

void RunnerCore::AfterBuy() {
    if (showing(obj_BuyHeartPrompt)) {
        gamestate = PAUSE;
        if (store::heart >= kContinueHearts) {
            stopRoutine("gameOver");
            isSaveYes = true;
            engine().setTimeScale(0);
            Vec3 lp = transform().localPosition();
            transform().setLocalPosition({lp.x, lp.y + kStoreLift, 0});
            show(obj_BuyHeartPrompt, false);
            show(sprite_tap, true);
            store::heart -= kContinueHearts;
        }
    }
    refreshHud();
}

void RunnerCore::resume() {
    SoundHandler::isButtonClick = true;
    gamestate = OVER;
    loadScene(def_.scene);
}

void RunnerCore::mainMenu() {
    SoundHandler::isButtonClick = true;
    if (!def_.unlockAtGoal) {
        isHitHome = true;
        updateLevelArray();
    }
    gamestate = PAUSE;
    loadScene("HomeScreen");
}

void RunnerCore::mainMenu2() {
    SoundHandler::isButtonClick = true;
    gamestate = PAUSE;
    loadScene("HomeScreen");
}

void RunnerCore::nextLevel() {
    SoundHandler::isButtonClick = true;
    if (!def_.unlockAtGoal) {
        isHitHome = true;
        updateLevelArray();
    }
    Main::gameLevel += 1;
    if (Main::gameLevel > def_.lastLevel) {
        if (def_.nextScene) loadScene(def_.nextScene);
    } else {
        loadScene(def_.scene);
    }
}

void RunnerCore::updateLevelArray() {
    if (isHitHome) unlockNextLevel();
}

void RunnerCore::unlockNextLevel() {
    auto& prefs = engine().require<engine::Settings>();
    // A run started without the menu has no table yet: take the stored one.
    if (Main::LevelArray.size() != size_t(progress::kLevels))
        Main::LevelArray = progress::readLevelArray(prefs).value_or(progress::freshLevelArray());
    if (Main::gameLevel < 0 || Main::gameLevel >= progress::kLevels) return;
    Main::LevelArray[size_t(Main::gameLevel)] = 1;
    progress::writeLevelArray(prefs, Main::LevelArray);
}

// --- Small helpers ----------------------------------------------------------------------------

void RunnerCore::setSheet(Vec2 offset) {
    if (sheet_) sheet_->material.setTextureOffset("_MainTex", offset);
}

void RunnerCore::setPauseSprite(const char* sprite) {
    if (auto* s = sprite_btn_Pause ? sprite_btn_Pause->get<engine::UISprite>() : nullptr) s->spriteName = sprite;
}

void RunnerCore::show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

bool RunnerCore::showing(GameObject* o) const { return o && o->activeSelf(); }

void RunnerCore::loadScene(const std::string& scene) { engine().loadScene(scene); }

}  // namespace runner

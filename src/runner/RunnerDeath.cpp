// The runner: death, the best score, continues, and leaving the level.

#include "runner/RunnerCore.h"

#include "platform/core/engine.h"
#include "platform/host/host_bridge.h"
#include "platform/host/host_error.h"
#include "platform/settings/settings.h"
#include "runner/runner_detail.h"
#include "state/AdEngine.h"
#include "state/Main.h"
#include "state/SoundHandler.h"
#include "state/StoreManagerScript.h"
#include "state/calls.h"
#include "state/progress.h"
#include "state/store.h"
#include "state/worlds.h"

namespace runner {
using namespace detail;

// --- Death, continue and completion -----------------------------------------------------------

void RunnerCore::bestScoreCheck() {
    auto& prefs = engine().require<engine::Settings>();
    old_score = prefs.getInt("Old_Score");
    // Only a strictly higher count is a new best: with 50 stored, 50 coins take the Off path and
    // 51 the On path. old_score keeps the earlier best even after the new one is written.
    if (state::store::coin > old_score) {
        prefs.setInt("Old_Score", state::store::coin);
        SetSubmitScore_On();
    } else {
        SetSubmitScore_Off();
    }
}

void RunnerCore::LeaderBoard() {
    // The host may be unreachable; the death sequence must still show the replay page.
    try {
        auto bridge = engine::HostBridge(engine());
        // If this query throws, is_login keeps its earlier value and no score is sent.
        is_login = bridge.isLogin();
        if (is_login) bridge.submitScoreOnGBoard(state::store::coin, "Best Score");
    } catch (const engine::HostCallError& e) {
        engine::log::warn("best score not sent to the game service: ", e.what());
    }
}

void RunnerCore::submitPanelStart() {
    // The panel shows this run's coins as the score; a scene without the panel only says so, and
    // the replay page still shows.
    if (!state::callHandler(findObject("UI Root"), "SubmitScoreUI", "SetStart"))
        engine::log::error(typeName(), ": no SubmitScoreUI on \"UI Root\" in scene \"",
                           engine().activeScene(), "\"; the submission panel keeps its old score");
}

void RunnerCore::SetSubmitScore_On() {
    // Replaces the OVER that both deaths set just before the check, so runEnded_, not gamestate,
    // is what still tells that the run ended by a death.
    gamestate = PAUSE;
    switch (def_.newBest) {
        case WorldDef::NewBest::HostBoard:
            LeaderBoard();
            show(panel_score, false);
            show(sprite_replay, true);
            break;
        case WorldDef::NewBest::Quiet:
            // Also hides a replay page that is already up. After an obstacle death, gameOver()
            // shows it again once its delay is over.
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
    // This also runs when the score is no new best, so with replayAfterPanel the replay page
    // appears at once, without waiting for gameOver().
    if (def_.replayAfterPanel && !showing(sprite_replay)) show(sprite_replay, true);
}

void RunnerCore::fallDeath() {
    // Both callers test for PLAY first. The best-score check below leaves PAUSE on either path, so
    // a character still under the line does not die again in the next frame.
    runEnded_ = true;
    if (def_.fallReplayFirst) show(sprite_replay, true);
    gamestate = OVER;
    state::AdEngine::fullAd();
    bestScoreCheck();
    // In this order the best-score check has the last word: a Panel or Quiet new best hides the
    // replay page shown above. In the other order the page is shown after the check, whatever it
    // decided.
    if (def_.fallReplayFirst) {
        state::SoundHandler::isPlayerDeath = true;
        show(sprite_btn_Pause, false);
        show(sprite_btn_Fire, false);
        return;
    }
    show(sprite_replay, true);
    show(sprite_btn_Pause, false);
    show(sprite_btn_Fire, false);
    state::SoundHandler::isPlayerDeath = true;
}

void RunnerCore::obstacleDeath() {
    runEnded_ = true;
    gamestate = OVER;
    state::AdEngine::fullAd();
    // Nothing is left to pause or fire while the character falls.
    show(sprite_btn_Pause, false);
    show(sprite_btn_Fire, false);
    setSheet(kDeathFrame);
    bestScoreCheck();
    DeathMovement();
    state::SoundHandler::isPlayerDeath = true;
    // Started after the best-score check, so the delayed replay page appears even where that check
    // hid it.
    startRoutine("gameOver", gameOver());
}

void RunnerCore::DeathMovement() {
    // Without PLAY, normal movement and the fall check stand still, so sinking to kFallLine cannot
    // set off fallDeath() as well.
    gamestate = PAUSE;
    death_StartPos = transform().position();
    death_EndPos = {death_StartPos.x, kFallLine, death_StartPos.z};
    death_Target = death_EndPos;
    invokeRepeating("DeathAnimation", kDeathFallDelay, kDeathFallStep,
                    [this] { DeathAnimation(); });
}

void RunnerCore::DeathAnimation() {
    Vec3 p = transform().position();
    // Each step covers a share of the remaining distance, so the fall slows towards its end. With
    // a delta time of 0.02 the share is 0.2, and 10 units left become 8. The target is only
    // approached, hence the 0.1 cutoff below that ends the repetition.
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
    // Must come before the lift: a fall step still repeating would pull the character back down to
    // death_Target. It also covers the purchase path, since AfterBuy() does not cancel the fall
    // itself.
    cancelInvoke("DeathAnimation");
    if (state::store::heart < kContinueHearts) {
        show(sprite_replay, false);
        show(obj_BuyHeartPrompt, true);
        state::StoreManagerScript::isOnceUpdateValue = true;
        return;
    }
    // A replay page still due from the death must not pop up in the continued run.
    stopRoutine("gameOver");
    continuePaid();
    // PAUSE keeps manageCharaterMoveandJump() from moving the character, so the lifted position
    // holds while the tap page is up.
    gamestate = PAUSE;
    engine().setTimeScale(0);
    show(sprite_replay, false);
    // The check at the top guarantees enough hearts, so exactly kContinueHearts leaves 0 and the
    // count cannot turn negative here.
    state::store::heart -= kContinueHearts;
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition({lp.x, lp.y + def_.continueLift, 0});
    show(sprite_tap, true);
}

void RunnerCore::continuePaid() {
    // Both callers check the hearts before this call and subtract them after it; nothing is
    // charged here.
    isSaveYes = true;
    runEnded_ = false;
    // The tap to run brings the pause and fire buttons back; until then they would act on a
    // run that has not started again.
    show(sprite_btn_Pause, false);
    show(sprite_btn_Fire, false);
}

void RunnerCore::cancel() {
    show(obj_BuyHeartPrompt, false);
    show(sprite_replay, true);
}

void RunnerCore::AfterBuy() {
    // A purchase continues the run only if the prompt is open. Otherwise just the HUD is
    // refreshed, and no hearts are spent.
    if (showing(obj_BuyHeartPrompt)) {
        gamestate = PAUSE;
        // If the purchase still leaves too few hearts, the prompt stays open and the run stays
        // paused.
        if (state::store::heart >= kContinueHearts) {
            stopRoutine("gameOver");
            continuePaid();
            engine().setTimeScale(0);
            Vec3 lp = transform().localPosition();
            transform().setLocalPosition({lp.x, lp.y + kStoreLift, 0});
            show(obj_BuyHeartPrompt, false);
            show(sprite_tap, true);
            state::store::heart -= kContinueHearts;
        }
    }
    refreshHud();
}

void RunnerCore::resume() {
    state::SoundHandler::isButtonClick = true;
    // Despite the method's name the scene is loaded afresh. gamestate outlives the load, so it is
    // set beforehand.
    gamestate = OVER;
    loadScene(def_.scene);
}

void RunnerCore::mainMenu() {
    state::SoundHandler::isButtonClick = true;
    // updateLevelArray() does nothing unless isHitHome is set, so the flag has to be raised first.
    // Worlds with unlockAtGoal skip this step.
    if (!def_.unlockAtGoal) {
        isHitHome = true;
        updateLevelArray();
    }
    gamestate = PAUSE;
    loadScene("HomeScreen");
}

void RunnerCore::mainMenu2() {
    // Unlike mainMenu(), leaves without unlocking a level.
    state::SoundHandler::isButtonClick = true;
    gamestate = PAUSE;
    loadScene("HomeScreen");
}

void RunnerCore::nextLevel() {
    state::SoundHandler::isButtonClick = true;
    // The unlock must precede the increment below, because unlockNextLevel() uses gameLevel as its
    // index; afterwards it would mark one entry too far.
    if (!def_.unlockAtGoal) {
        isHitHome = true;
        updateLevelArray();
    }
    state::Main::gameLevel += 1;
    // With lastLevel 10, leaving level 9 gives 10 and reloads this world's scene, while leaving
    // level 10 gives 11 and looks up the scene of level 11.
    if (state::Main::gameLevel > def_.lastLevel) {
        // The next world's scene; after the last world there is nothing to load.
        if (auto next = state::sceneOfLevel(def_.lastLevel + 1); !next.empty()) loadScene(next);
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
    if (state::Main::LevelArray.size() != size_t(progress::kLevels))
        state::Main::LevelArray =
            progress::readLevelArray(prefs).value_or(progress::freshLevelArray());
    // Entries run from 0 to kLevels - 1, so a gameLevel equal to kLevels has no entry to set and
    // nothing is written.
    if (state::Main::gameLevel < 0 || state::Main::gameLevel >= progress::kLevels) return;
    state::Main::LevelArray[size_t(state::Main::gameLevel)] = 1;
    progress::writeLevelArray(prefs, state::Main::LevelArray);
}

}  // namespace runner

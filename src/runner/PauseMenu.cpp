#include "runner/PauseMenu.h"

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "runner/RunnerCore.h"

namespace runner {

const engine::HandlerTable<PauseMenu> PauseMenu::handlers = {
    {"resumeRun", &PauseMenu::resumeRun},
    {"restartLevel", &PauseMenu::restartLevel},
    {"mainMenu", &PauseMenu::mainMenu},
};

void PauseMenu::configure(engine::Config& c) {
    c.ref("page", page, true);
}

void PauseMenu::start() {
    runner_ = &requireComponent<RunnerCore>(requireObject("character"));
    page->setActive(false);
}

bool PauseMenu::paused() const {
    const RunnerCore& r = *runner_;
    if (r.counter != 1 || r.gamestate != RunnerCore::PAUSE || r.runEnded()) return false;
    // Another page of the run speaks for itself (the tap to run after a suspension, the exit
    // prompt over a paused run).
    for (auto* other : {r.sprite_tap, r.sprite_replay, r.sprite_nextLevel, r.sprit_exit,
                        r.obj_BuyHeartPrompt, r.panel_score})
        if (other && other->activeSelf()) return false;
    return true;
}

void PauseMenu::update() {
    const bool show = paused();
    if (page->activeSelf() != show) page->setActive(show);
}

void PauseMenu::resumeRun() {
    if (paused()) runner_->pauseGame();
    page->setActive(false);
}

void PauseMenu::restartLevel() {
    // The level comes back at its tap-to-run page, which sets the time scale itself; until
    // then the new scene must not stand frozen.
    engine().setTimeScale(1);
    runner_->resume();
}

void PauseMenu::mainMenu() {
    runner_->exitYes();
}

}  // namespace runner

#pragma once
// The page over a paused run: the picture dims under "Paused", with Resume, Restart level and
// Main menu. It shows while the run stands paused by its pause button (or by the app going
// away), and no other page of the run is up; the pause itself stays the runner's: the run
// state, the time scale and the pause counter change only as the runner's buttons change them.
//     {"type": "PauseMenu", "page": "../pausePage"}

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace runner {

class RunnerCore;

class PauseMenu : public engine::Behaviour {
  public:
    engine::GameObject* page = nullptr;

    void configure(engine::Config& c) override;
    void start() override;
    void update() override;

    // The page's buttons: the pause button's second press, the level again, the menu.
    void resumeRun();
    void restartLevel();
    void mainMenu();

    static const engine::HandlerTable<PauseMenu> handlers;

  private:
    bool paused() const;
    RunnerCore* runner_ = nullptr;
};

}  // namespace runner

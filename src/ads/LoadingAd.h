#pragma once
// A progress indicator that fills up over its run time (15 s of game time) while its object is
// active, and then closes its own object: a prompt that carries one never stays up for good.

#include <string>

#include "platform/core/component.h"

class LoadingAd : public engine::Behaviour {
  public:
    static constexpr float kRunSeconds = 15;
    engine::GameObject* loading = nullptr;     // a UI sprite whose fill shows the progress
    engine::GameObject* PERCENTAGE = nullptr;  // a UI label: "37%"
    float startTime = kRunSeconds;
    float fillamount = 0;
    uint64_t COROUTINE = 0;

    void configure(engine::Config& c) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    engine::Routine progress();
};

#pragma once
// Turns the ad engine's events into prompts: the loading prompt while a rewarded video is
// fetched, the sorry prompt when none is to be had, the interstitial loading prompt while an
// interstitial is fetched. The first one started lives on through every scene; one that
// arrives with a later scene while it lives goes again, so the prompts are never doubled.

#include "platform/core/component.h"
#include "platform/core/registry.h"

class AdLoading : public engine::Behaviour {
  public:
    static AdLoading* instance;
    engine::GameObject* LoadingPrompt = nullptr;
    engine::GameObject* SorryPrompt = nullptr;
    engine::GameObject* InterLoadingPrompt = nullptr;
    bool loadingpromtenable = false;

    static const engine::HandlerTable<AdLoading> handlers;

    ~AdLoading() override;
    void configure(engine::Config& c) override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void EnableAdPrompt();
    void DisableAdPrompt();
    void EnableSorryPrompt();
    void SorryOk();
    void EnableInterAdPrompt();
    void DisableInterAdPrompt();

  private:
    static void show(engine::GameObject* prompt, bool shown);
};

#pragma once
// The game's analytics: a game-start event, one "Scene Change" event per scene load, and one
// "Velmora Ads Callback" event for every step of ad network 3.

#include <string>

#include "platform/core/component.h"

class AppAnalytics : public engine::Behaviour {
  public:
    static AppAnalytics* instance;

    ~AppAnalytics() override;
    void start() override;
    void onSceneLoaded(const std::string& scene) override;

    void Scene_Change(const std::string& scene);
    void Net3Ads_ANDROID(const std::string& text);

  private:
    double sceneLoadedAt_ = 0;
};

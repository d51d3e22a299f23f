/*
 * Sends the game's events through the engine's analytics service, and sends nothing when there is
 * none. Scene loads come in from the engine, network-3 steps come from the network's listeners
 * through instance, which is null until start has run.
 */
#include "ads/AppAnalytics.h"

#include "platform/core/engine.h"
#include "platform/host/analytics.h"

AppAnalytics* AppAnalytics::instance = nullptr;

AppAnalytics::~AppAnalytics() {
    if (instance == this) instance = nullptr;
}

void AppAnalytics::start() {
    // The last one to start takes over instance, and the destructor of an earlier one then leaves
    // it alone.
    instance = this;
    sceneLoadedAt_ = engine().time().time;
    if (auto* a = engine().service<engine::Analytics>()) {
        a->logEvent("gameStart");
        a->setPerformanceReporting(true);
    }
}

void AppAnalytics::onSceneLoaded(const std::string& scene) {
    if (!started()) return;  // it listens from its start on: the boot scene is not a change
    sceneLoadedAt_ = engine().time().time;
    Scene_Change(scene);
}

void AppAnalytics::Scene_Change(const std::string& scene) {
    if (auto* a = engine().service<engine::Analytics>())
        a->logEvent("Scene Change", {{"Scene Name", scene},
                                     {"time_elapsed", engine().time().time - sceneLoadedAt_}});
}

void AppAnalytics::Net3Ads_ANDROID(const std::string& text) {
    if (auto* a = engine().service<engine::Analytics>())
        a->logEvent("Velmora Ads Callback", {{"AdUnitID_ANDROID", text}});
}

/*
 * Shows and hides the ad prompts as the ad engine's events ask. onEnable subscribes to the events
 * and onDisable takes the subscriptions back, with this object as their owner. start keeps the
 * first instance alive across scenes and destroys a later one, so that one set of prompts answers.
 */
#include "ads/AdLoading.h"

#include "ads/AdEngine.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"

AdLoading* AdLoading::instance = nullptr;

const engine::HandlerTable<AdLoading> AdLoading::handlers = {
    {"EnableAdPrompt", &AdLoading::EnableAdPrompt},
    {"DisableAdPrompt", &AdLoading::DisableAdPrompt},
    {"EnableSorryPrompt", &AdLoading::EnableSorryPrompt},
    {"SorryOk", &AdLoading::SorryOk},
    {"EnableInterAdPrompt", &AdLoading::EnableInterAdPrompt},
    {"DisableInterAdPrompt", &AdLoading::DisableInterAdPrompt},
};

AdLoading::~AdLoading() {
    // A duplicate destroyed by start must not clear the pointer to the instance that stays.
    if (instance == this) instance = nullptr;
}

void AdLoading::configure(engine::Config& c) {
    c.ref("LoadingPrompt", LoadingPrompt);
    c.ref("SorryPrompt", SorryPrompt);
    c.ref("InterLoadingPrompt", InterLoadingPrompt);
}

void AdLoading::start() {
    if (instance && instance != this) {
        // The prompts of an earlier scene are still here and listening.
        engine().destroy(&gameObject());
        return;
    }
    engine().dontDestroyOnLoad(&gameObject());
    if (!instance) instance = this;
}

void AdLoading::onEnable() {
    // The handlers hold a bare this, so each add needs its remove in onDisable; one left over
    // would be called on a destroyed object.
    AdEngine::OnLoadingAd.add(this, [this] { EnableAdPrompt(); });
    AdEngine::OnAdLoaded.add(this, [this] { DisableAdPrompt(); });
    AdEngine::OnSorryPrompt.add(this, [this] { EnableSorryPrompt(); });
    AdEngine::OnInterLoadingAd.add(this, [this] { EnableInterAdPrompt(); });
    AdEngine::OnInterAdLoaded.add(this, [this] { DisableInterAdPrompt(); });
}

void AdLoading::onDisable() {
    AdEngine::OnLoadingAd.remove(this);
    AdEngine::OnAdLoaded.remove(this);
    AdEngine::OnSorryPrompt.remove(this);
    AdEngine::OnInterLoadingAd.remove(this);
    AdEngine::OnInterAdLoaded.remove(this);
}

void AdLoading::show(engine::GameObject* prompt, bool shown) {
    // A prompt the scene does not name is null and is passed over.
    if (prompt) prompt->setActive(shown);
}

void AdLoading::EnableAdPrompt() {
    loadingpromtenable = true;
    show(LoadingPrompt, true);
}

void AdLoading::DisableAdPrompt() {
    loadingpromtenable = false;
    show(LoadingPrompt, false);
}

void AdLoading::EnableSorryPrompt() {
    show(SorryPrompt, true);
}

void AdLoading::SorryOk() {
    show(SorryPrompt, false);
}

void AdLoading::EnableInterAdPrompt() {
    // Offline the prompt stays down. Hiding it has no such check, so a prompt already up can still
    // go after the connection drops.
    if (engine().device().internetReachability != engine::Reachability::NotReachable)
        show(InterLoadingPrompt, true);
}

void AdLoading::DisableInterAdPrompt() {
    show(InterLoadingPrompt, false);
}

/*
 * Runs one coroutine for as long as the object is enabled; COROUTINE holds its id, or 0 when none
 * is running. Each enabling starts again from zero.
 */
#include "ads/LoadingAd.h"

#include <string>

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

void LoadingAd::configure(engine::Config& c) {
    c.ref("loading", loading);
    c.ref("PERCENTAGE", PERCENTAGE);
}

void LoadingAd::onEnable() {
    startTime = kRunSeconds;
    COROUTINE = startRoutine(progress());
}

void LoadingAd::onDisable() {
    stopRoutine(COROUTINE);
    COROUTINE = 0;
}

void LoadingAd::onDestroy() {
    stopRoutine(COROUTINE);
    COROUTINE = 0;
}

engine::Routine LoadingAd::progress() {
    double elapsed = 0;  // a double, so that 900 frames of 1/60 s make 15 s
    fillamount = 0;
    for (;;) {
        if (elapsed >= startTime) {
            // Cleared before the object is switched off, so that an onDisable set off by that
            // finds 0 and not the id of the routine still running here.
            COROUTINE = 0;
            gameObject().setActive(false);
            co_return;
        }
        elapsed += engine().deltaTime();  // stands still while the time scale is 0
        // At 7.5 s of 15 this gives 50 and a fill of 0.5. The label cuts off the fraction, so 37.9
        // reads "37%".
        const float percent = float(elapsed * 100 / startTime);
        fillamount = percent / 100;
        if (loading)
            if (auto* s = loading->get<engine::UISprite>()) s->fillAmount = fillamount;
        if (PERCENTAGE)
            if (auto* l = PERCENTAGE->get<engine::Label>())
                l->text = std::to_string(int(percent)) + "%";
        co_await engine::nextFrame();
    }
}

/*
 * Keeps the static coin and heart counts and their stored keys in step: start() loads the keys
 * once, and update() then writes the statics back every frame.
 */
#include "frontend/store.h"

#include "platform/core/engine.h"
#include "platform/settings/settings.h"

int store::storedCount(const engine::Settings& prefs, std::string_view key) {
    int v = prefs.getInt(key);
    return v < 0 ? 0 : v;
}

void store::awake() {
    engine().dontDestroyOnLoad(&gameObject());
}

void store::start() {
    auto& prefs = engine().require<engine::Settings>();
    // A fresh install gets both keys at once; nothing has changed the counts yet.
    if (!prefs.hasKey("Total_Coins")) {
        prefs.setInt("Total_Coins", coin);
        prefs.setInt("Total_Hearts", heart);
    }
    coin = storedCount(prefs, "Total_Coins");
    heart = storedCount(prefs, "Total_Hearts");
}

void store::update() {
    auto& prefs = engine().require<engine::Settings>();
    // A key written elsewhere is overwritten here unless the static was changed with it.
    prefs.setInt("Total_Coins", coin);
    prefs.setInt("Total_Hearts", heart);
}

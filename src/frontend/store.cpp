#include "frontend/store.h"

#include "platform/core/engine.h"
#include "platform/settings/settings.h"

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
    coin = prefs.getInt("Total_Coins");
    heart = prefs.getInt("Total_Hearts");
}

void store::update() {
    auto& prefs = engine().require<engine::Settings>();
    prefs.setInt("Total_Coins", coin);
    prefs.setInt("Total_Hearts", heart);
}

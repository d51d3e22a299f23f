#include "frontend/frontend.h"

#include "frontend/Main.h"
#include "frontend/StoreManagerScript.h"
#include "frontend/store.h"
#include "platform/core/registry.h"
#include "platform/core/statics.h"

bool StoreManagerScript::isOnceUpdateValue = false;

namespace frontend {

void registerTypes() {
    auto& r = engine::Registry::instance();
    r.add<store>("store");
    r.add<Main>("Main");

    auto& s = engine::Statics::instance();
    s.add("Main.gameLevel", &Main::gameLevel);
    s.add("Main.LevelArray", &Main::LevelArray);
    s.add("store.coin", &store::coin);
    s.add("store.heart", &store::heart);
    s.add("StoreManagerScript.isOnceUpdateValue", &StoreManagerScript::isOnceUpdateValue);
}

}  // namespace frontend

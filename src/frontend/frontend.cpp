/*
 * Enters the front end's component classes under the names they are looked up by, and then the
 * vostrel_engine statics under "class.member" names.
 */
#include "frontend/frontend.h"

#include "frontend/Daily_Bonus_Controller.h"
#include "frontend/Main.h"
#include "frontend/OptionsMenu.h"
#include "frontend/ScrollText.h"
#include "frontend/SoundHandler.h"
#include "frontend/StoreScript.h"
#include "frontend/store.h"
#include "frontend/vostrel_engine.h"
#include "platform/core/registry.h"
#include "platform/core/statics.h"

namespace frontend {

void registerTypes() {
    auto& r = engine::Registry::instance();
    r.add<store>("store");
    r.add<Main>("Main");
    r.add<SoundHandler>("SoundHandler");
    r.add<vostrel_engine>("vostrel_engine");
    r.add<Daily_Bonus_Controller>("Daily_Bonus_Controller");
    r.add<ScrollText>("ScrollText");
    r.add<StoreScript>("StoreScript");
    r.add<OptionsMenu>("OptionsMenu");

    // The statics go in by address, not by value. What they hold at this call counts as their
    // process-start value, so this has to run before any code assigns them.
    auto& s = engine::Statics::instance();
    s.add("vostrel_engine.AppID", &vostrel_engine::AppID);
    s.add("vostrel_engine._CheckSound", &vostrel_engine::_CheckSound);
    s.add("vostrel_engine.is_show_prompt", &vostrel_engine::is_show_prompt);
    s.add("vostrel_engine.is_active_menu", &vostrel_engine::is_active_menu);
    s.add("vostrel_engine.ads_skin", &vostrel_engine::ads_skin);
}

}  // namespace frontend

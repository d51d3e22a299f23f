/*
 * Compares the time stored at the last visit with the engine's clock and shows a coin panel when
 * the calendar day has moved on. start binds the label and draws the amount first, because offer
 * writes that amount into the label. A readable stored time leads through CheckBonus; otherwise
 * offer is called directly. Both paths write the current time back whether or not the coins are
 * taken, and only the OK handler changes the coin total.
 */
#include "frontend/Daily_Bonus_Controller.h"

#include <string>

#include "frontend/packed_date.h"
#include "frontend/store.h"
#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/core/saturate.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"

namespace {
constexpr const char* kDateKey = "CurDate3";
}

const engine::HandlerTable<Daily_Bonus_Controller> Daily_Bonus_Controller::handlers = {
    {"Clicked_Bonus_Button_Ok", &Daily_Bonus_Controller::Clicked_Bonus_Button_Ok},
};

void Daily_Bonus_Controller::configure(engine::Config& c) {
    c.ref("dailyBonus", dailyBonus, true);
    c.ref("labelBonus", labelObject_, true);
}

void Daily_Bonus_Controller::start() {
    labelBonus = &requireComponent<engine::Label>(*labelObject_);
    bonusCoin = engine().random().range(kMinBonus, kMaxBonus + 1);
    auto& prefs = engine().require<engine::Settings>();
    const engine::DateTime now = engine().clock().now();
    if (prefs.hasKey(kDateKey)) {
        std::string why;
        if (auto previous =
                packed_date::read(prefs.getString(kDateKey), now.utcOffsetSeconds, &why)) {
            installationDate = *previous;
            CheckBonus();
            return;
        }
        // A broken stored time must not cost the player the bonus: it counts as a first run.
        if (prefs.firstReport(kDateKey))
            engine::log::warn("stored \"", kDateKey, "\": ", why, "; treated as a first run");
    }
    // CheckBonus would compare now with itself here, find 0 days and offer nothing, so a first run
    // calls offer itself.
    installationDate = now;
    storeNow();
    offer();
}

void Daily_Bonus_Controller::CheckBonus() {
    const engine::DateTime now = engine().clock().now();
    currentDate = now;
    // Whole days times the ticks of a day drop the time of day, which leaves midnight with the
    // same day number.
    currentDate.ticks = now.dayNumber() * engine::DateTime::kTicksPerDay;
    // Calendar days: 23:59 and 00:01 the next morning are a day apart.
    const int64_t days = currentDate.dayNumber() - installationDate.dayNumber();
    // Five missed days still bring one offer; 0 days, or a negative count after the clock was set
    // back, bring none.
    if (days >= 1) offer();
    storeNow();
}

// Adds the amount drawn in start, the same one the label shows. The sum saturates, so a huge total
// stops at the limit instead of wrapping round.
void Daily_Bonus_Controller::Clicked_Bonus_Button_Ok() {
    auto& prefs = engine().require<engine::Settings>();
    prefs.setInt("Total_Coins",
                 engine::saturatingAdd(store::storedCount(prefs, "Total_Coins"), bonusCoin));
    // The coin holder writes the static back every frame, so it must follow at once.
    store::coin = prefs.getInt("Total_Coins");
    dailyBonus->setActive(false);
}

void Daily_Bonus_Controller::offer() {
    dailyBonus->setActive(true);
    labelBonus->text = std::to_string(bonusCoin) + " Coins";
}

void Daily_Bonus_Controller::storeNow() {
    engine().require<engine::Settings>().setString(kDateKey,
                                                   packed_date::write(engine().clock().now()));
}

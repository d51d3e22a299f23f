/*
 * Watches the coin count every frame, even while both pages are hidden, and fills the label of
 * whichever page is active.
 */
#include "runner/RunResults.h"

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"
#include "state/store.h"

namespace runner {

void RunResults::configure(engine::Config& c) {
    c.ref("replay", replay, true);
    c.ref("levelDone", levelDone, true);
}

void RunResults::start() {
    // Fails at the start if a label is missing, since update uses the label without a null check.
    requireComponent<engine::Label>(*replay);
    requireComponent<engine::Label>(*levelDone);
    last_ = state::store::coin;
}

std::string RunResults::text(int score, int gained, int best) {
    return "Score " + std::to_string(score) + " (+" + std::to_string(gained) + " this run)\nBest " +
           std::to_string(best);
}

void RunResults::update() {
    const int coins = state::store::coin;
    // Only rises are added: counts of 100, 130, 80, 90 give a gain of 40, as the drop to 80 just
    // moves last_.
    if (coins > last_) gained_ += coins - last_;
    last_ = coins;
    for (auto* o : {replay, levelDone}) {
        if (!o->activeInHierarchy()) continue;
        // The best score is read when a page shows: the death has just written a new one.
        const int best = engine().require<engine::Settings>().getInt("Old_Score");
        o->get<engine::Label>()->text = text(coins, gained_, std::max(best, coins));
    }
}

}  // namespace runner

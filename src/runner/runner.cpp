/*
 * Makes the runner's components and run state reachable by name, through the engine's type
 * registry and its table of statics. The two functions are independent: one is called with a
 * world's name and statics, the other covers what does not belong to a single world.
 */
#include "runner/runner.h"

#include "platform/core/json_math.h"
#include "platform/core/registry.h"
#include "platform/core/statics.h"
#include "runner/Coin_1_Movement.h"
#include "runner/CoinsRotate.h"
#include "runner/PauseMenu.h"
#include "runner/RunResults.h"
#include "runner/RunnerCore.h"
#include "runner/camSet.h"
#include "runner/collectingCoins.h"
#include "runner/playerAnimation.h"
#include "runner/strikeBullet.h"

namespace runner {

void registerWorldStatics(const std::string& world, state::RunStatics& run) {
    auto& s = engine::Statics::instance();
    // The table is given pointers into run, not values, so run has to outlive their use;
    // WorldRunner's static run does.
    s.add(world + ".gamestate", &run.gamestate);
    s.add(world + ".playerState", &run.playerState);
    s.add(world + ".DifferencePosition", &run.DifferencePosition);
}

void registerTypes() {
    auto& r = engine::Registry::instance();
    r.add<collectingCoins>("collectingCoins");
    r.add<Coin_1_Movement>("Coin_1_Movement");
    r.add<CoinsRotate>("CoinsRotate");
    r.add<strikeBullet>("strikeBullet");
    r.add<playerAnimation>("playerAnimation");
    r.add<playerAnimation2>("playerAnimation2");
    r.add<camSet>("camSet");
    r.add<PauseMenu>("PauseMenu");
    r.add<RunResults>("RunResults");

    // Reads as the bullet's object path, or as JSON null when the reference yields no object; the
    // second function empties the reference.
    engine::Statics::instance().addReadOnly(
        "moveCharacter.bullet",
        [] {
            auto* b = RunnerCore::bullet.get();
            return b ? nlohmann::json(b->path()) : nlohmann::json(nullptr);
        },
        [] { RunnerCore::bullet = {}; });
}

}  // namespace runner

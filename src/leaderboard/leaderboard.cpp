/*
 * Adds the two leaderboard components to the engine's registry, each under the name given as a
 * string.
 */
#include "leaderboard/leaderboard.h"

#include "leaderboard/ScoreUI.h"
#include "leaderboard/SubmitScoreUI.h"
#include "platform/core/registry.h"

namespace leaderboard {

void registerTypes() {
    engine::Registry::instance().add<ScoreUI>("ScoreUI");
    engine::Registry::instance().add<SubmitScoreUI>("SubmitScoreUI");
}

}  // namespace leaderboard

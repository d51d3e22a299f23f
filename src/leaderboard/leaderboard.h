#pragma once

namespace leaderboard {
// Registers the online leaderboard's component types.
void registerTypes();
}  // namespace leaderboard

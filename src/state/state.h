#pragma once

namespace state {
// Registers the shared statics under the game's names ("Main.gameLevel", "store.coin", ...),
// with their process-start values.
void registerStatics();
}  // namespace state

#pragma once
// The game in a window: the SDL front end, real frame time, sound, and the host activity's
// own drawn parts (splash view, notices, banner, interstitial, leaderboard).

#include "app/options.h"

namespace app {

// Runs until the player quits (or --frames are done; --screenshot saves the last one).
// Returns the exit status.
int runWindowed(const Options& options);

}  // namespace app

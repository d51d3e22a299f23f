#pragma once
// The game in a window: the SDL front end, real frame time, sound, and the host activity's
// own drawn parts (splash view, notices, banner, interstitial, leaderboard).

#include "app/options.h"

namespace engine {
class Engine;
class DesktopActivity;
namespace sdl {
class Frontend;
}
}  // namespace engine

namespace app {

// The host's own drawn parts, over the game; with clicks, a tap closes what it lands on. The
// splash view hides everything else; splashBehind: the frame is cleared to its colour already.
void drawHost(engine::sdl::Frontend& fe, engine::Engine& e, engine::DesktopActivity& host,
              bool clicks = true, bool splashBehind = false);

// Runs until the player quits (or --frames are done; --screenshot saves the last one).
// Returns the exit status.
int runWindowed(const Options& options);

}  // namespace app

#pragma once
// The script driver's `ads` commands: they settle the desktop ad networks' requests, act for
// the player on the ad on screen and hand configuration answers to the ad engine, so that a
// script can play out every walk of the mediation.

#include <string>
#include <vector>

namespace app {

class Game;

// words: the command's words after "ads". Throws std::runtime_error naming what is wrong.
void runAdsCommand(Game& game, const std::vector<std::string>& words);

// The commands' lines for --help.
extern const char* const kAdsCommandsHelp;

}  // namespace app

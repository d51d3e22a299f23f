#pragma once
// The worlds as the other game folders see them: which runner class plays which levels in which
// scene. The table of worlds (worlds/world_table) fills this list when it registers, so the
// runner core, the menu and the leaderboard look a world up here without including worlds/.

#include <string>
#include <string_view>
#include <vector>

#include "state/RunStatics.h"

namespace state {

struct World {
    std::string runner;  // the runner's class, the component of the scene object "character"
    std::string scene;
    int firstLevel = 0, lastLevel = 0;
    int menuOrder = 0;  // the main menu looks at paused runs in this order (the game's own)
    RunStatics* run = nullptr;
};

// Adds a world once (a second registration under the same runner is ignored), in level order.
void addWorld(World w);
const std::vector<World>& worlds();

// The world whose levels hold `level`, or null.
const World* worldOfLevel(int level);
// The runner class of a level's world; any number outside every world takes the last world's,
// as the game's own choice of class ends in an `else`.
std::string runnerOfLevel(int level);
// The scene of a level's world, or "" for a number outside every world.
std::string sceneOfLevel(int level);
// The worlds in the order the main menu looks at their run states.
std::vector<const World*> worldsInMenuOrder();

}  // namespace state

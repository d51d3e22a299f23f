#pragma once
// The table of worlds, one row a world in level order. Everything that needs to know the worlds
// derives from it: the registration of the runner classes and their statics, the world list of
// state/worlds.h (the runner class of a level, the scene of a level for the menu and for the
// next-level button after a world's last level, the run states the coins and the menu look at),
// and the scene and levels in each world's WorldDef. Adding a world is a row here plus its files.

#include <vector>

#include "runner/WorldDef.h"

namespace worlds {

struct World {
    const char* runner = nullptr;  // the runner's class, the component of "character"
    const char* scene = nullptr;
    int firstLevel = 0, lastLevel = 0;
    int menuOrder = 0;  // the main menu looks at the paused runs in this order (the game's own)
    const runner::WorldDef& (*def)() = nullptr;  // the world's tables, placed by its row
    void (*add)(const World& row) = nullptr;     // registers the class and its statics
};

const std::vector<World>& table();
// The row of a runner class; throws std::logic_error for a class that has none.
const World& rowOf(const char* runner);

// A world's tables with its place (scene and levels) taken from its row.
runner::WorldDef place(const char* runner, runner::WorldDef tables);

}  // namespace worlds

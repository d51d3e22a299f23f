/*
 * Keeps one static list of worlds and derives their registration and placement from it. Each row
 * carries function pointers bound to its runner class, so a plain loop over the rows can register
 * classes of different types. Lookups go the other way, from a runner's name back to its row, and
 * place() uses that to write the row's scene and levels into a WorldDef.
 */
#include "worlds/world_table.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/registry.h"
#include "runner/runner.h"
#include "state/worlds.h"
#include "worlds/beachMode.h"
#include "worlds/moveCharacter.h"
#include "worlds/nightmode.h"
#include "worlds/rainingmode.h"
#include "worlds/snowScript.h"

namespace worlds {
namespace {

// Instantiated for each runner class and stored in its row. The class goes to the engine's
// registry, its statics to the runner, and the row's data to the world list.
template <class W>
void add(const World& row) {
    engine::Registry::instance().add<W>(row.runner);
    runner::registerWorldStatics(row.runner, W::run);
    state::addWorld({.runner = row.runner,
                     .scene = row.scene,
                     .firstLevel = row.firstLevel,
                     .lastLevel = row.lastLevel,
                     .menuOrder = row.menuOrder,
                     .run = &W::run});
}

// The name is passed beside the class because rowOf() searches by string, while W fixes the two
// function pointers; the two must name the same runner.
template <class W>
World row(const char* runner, const char* scene, int first, int last, int menuOrder) {
    return {runner, scene, first, last, menuOrder, &W::world, &add<W>};
}

}  // namespace

// Built on the first call and kept for the rest of the program, so references to its rows stay
// valid.
const std::vector<World>& table() {
    // clang-format off
    static const std::vector<World> t = {
        //                  runner           scene       levels   menu order
        row<snowScript>   ("snowScript",    "3rdScene",  1,  5,   2),
        row<rainingmode>  ("rainingmode",   "2ndScene",  6, 10,   4),
        row<moveCharacter>("moveCharacter", "1stScene", 11, 15,   1),
        row<nightmode>    ("nightmode",     "4thScene", 16, 20,   3),
        row<beachMode>    ("beachMode",     "5thScene", 21, 25,   5),
    };
    // clang-format on
    return t;
}

const World& rowOf(const char* runner) {
    // The string_view makes this compare the text; two const char* would compare addresses.
    for (auto& w : table())
        if (std::string_view(w.runner) == runner) return w;
    throw std::logic_error(std::string("no row for the runner ") + runner + " in the world table");
}

// Takes the tables by value, so the caller's own WorldDef keeps its fields; just the scene and
// level range are replaced.
runner::WorldDef place(const char* runner, runner::WorldDef tables) {
    const World& w = rowOf(runner);
    tables.scene = w.scene;
    tables.firstLevel = w.firstLevel;
    tables.lastLevel = w.lastLevel;
    return tables;
}

}  // namespace worlds

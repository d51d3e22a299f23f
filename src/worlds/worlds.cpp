/*
 * Registers the worlds in table order, through each row's own function.
 */
#include "worlds/worlds.h"

#include "worlds/world_table.h"

namespace worlds {

void registerTypes() {
    for (auto& w : table())
        w.add(w);
}

}  // namespace worlds

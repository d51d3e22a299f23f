/*
 * Keeps one list, created on first use; the first state registered for a world stays.
 */
#include "runner/RunStates.h"

namespace runner {

std::vector<RunStateEntry>& runStates() {
    static std::vector<RunStateEntry> all;
    return all;
}

void addRunState(std::string world, RunStatics* state) {
    for (auto& e : runStates())
        if (e.world == world) return;
    runStates().push_back({std::move(world), state});
}

}  // namespace runner

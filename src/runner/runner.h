#pragma once

#include <string>

namespace state {
struct RunStatics;
}

namespace runner {
// A world's run-state statics under its class name ("snowScript.gamestate", ...).
void registerWorldStatics(const std::string& world, state::RunStatics& run);
// Registers the runner core's companions and the bullet every world shares.
void registerTypes();
}  // namespace runner

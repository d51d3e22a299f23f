#pragma once

#include <string>

namespace runner {
struct RunStatics;
// A world's run-state statics under its class name, and its place among the five worlds.
void registerWorldStatics(const std::string& world, RunStatics& run);
// Registers the runner core's components and the base world, with their statics.
void registerTypes();
}  // namespace runner

#pragma once
// Where the start-up of a window goes: with PLIMBO_TRACE_START=1 in the environment, each stage
// logs the milliseconds since the program was loaded and the thread it ran on. Without it a
// mark costs one branch.

#include <string_view>

namespace engine::sdl {

void traceStart(std::string_view stage);

}  // namespace engine::sdl

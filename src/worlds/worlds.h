#pragma once

namespace worlds {
// Registers every world of the table (world_table.h): its runner class and its statics.
void registerTypes();
}  // namespace worlds

#pragma once

namespace worlds {
// Registers the snow, rain, night and beach runners and their statics.
void registerTypes();
}  // namespace worlds

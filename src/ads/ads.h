#pragma once

namespace ads {
// Registers the ad engine's statics.
void registerTypes();
}  // namespace ads

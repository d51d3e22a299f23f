#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace ads {
// Registers the ad components and their statics.
void registerTypes();
// The ad engine's lists, ids, indices and flags, the network-3 manager, the prompts, what the
// networks and the host have on screen and the analytics still to send, for the script
// driver's dump ("ads").
nlohmann::json state(engine::Engine& engine);
}  // namespace ads

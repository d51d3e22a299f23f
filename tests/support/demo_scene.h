#pragma once
// A runner scene built in code from the painted art: sky, backdrop, mountains, ground, gaps,
// obstacles, coins, the player on its sheet and a HUD. For looking at the art in place and for
// the renderer's benchmark.

#include <string>

#include "platform/core/engine.h"

namespace sdldemo {

struct DemoCounts {
    int sprites = 0, widgets = 0;
};

// world: "base", "snow", "rain", "night" or "beach"; coins: how many coins along the track.
DemoCounts buildDemoScene(engine::Engine& e, const std::string& world = "base", int coins = 240);
// Moves the camera along and steps the player's running frame, as a run would.
void advanceDemo(engine::Engine& e, int frame);

}  // namespace sdldemo

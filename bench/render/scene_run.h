#pragma once
// The real game at 1280x720 on the software renderer, offscreen, 300 frames into a run with the
// autoplayer on, as the render benchmark and the frame digest draw it. A fixed seed and a fresh
// save: every run draws the same frames (the rain's squalls come at random, and each new turn of
// the rain is a new copy), so runs can be compared.

#include <string>

#include "app/game.h"
#include "platform/sdl/frontend.h"

struct SceneRun {
    SceneRun(const char* scene, int level, const std::string& saveDir);
    engine::sdl::Frontend frontend;
    app::Game game;
    engine::Engine& engine() { return game.engine(); }
    // Draws a frame without presenting it.
    void draw() {
        frontend.render(engine());
        frontend.runGui(engine(), game.gui());
    }
};

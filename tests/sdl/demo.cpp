// Draws the demo scene and saves a screenshot, to look at the renderer and the art in place:
//   sdl_demo [--world base|snow|rain|night|beach] [--frames N] [--shot file.png] [--window]
// Without --window it draws offscreen.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/sdl/frontend.h"
#include "platform/ui/gui.h"
#include "support/demo_scene.h"

// Reads the options into a world name, a frame count, an output path and a visibility flag, then
// runs one engine and one frontend over the demo scene. The frontend has to be attached to the
// engine before the scene is built and the loop starts. Each pass pumps events, steps the engine,
// advances the demo, renders, runs the GUI, draws a banner on the overlay and presents. An unknown
// argument ends the run with code 2 before anything is created.
int main(int argc, char** argv) {
    std::string world = "base", shot = "demo.png";
    int frames = 1;
    bool visible = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option with a value matches only if another argument follows, so a trailing "--world"
        // ends up in the unknown-argument branch.
        if (a == "--world" && i + 1 < argc)
            world = argv[++i];
        else if (a == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else if (a == "--window")
            visible = true;
        else {
            std::fprintf(stderr, "sdl_demo: unknown argument '%s'\n", argv[i]);
            return 2;
        }
    }
    auto dir = std::filesystem::temp_directory_path() / "plimbo-sdl-demo";
    std::filesystem::create_directories(dir);
    engine::sdl::FrontendOptions o;
    o.window.offscreen = !visible;
    engine::sdl::Frontend fe(o);
    engine::Engine eng(dir);
    fe.attach(eng);
    sdldemo::buildDemoScene(eng, world);
    engine::Gui gui;
    for (int f = 0; f < frames && !eng.quitRequested(); ++f) {
        fe.pumpEvents(eng);
        eng.step(fe.frameTime());
        sdldemo::advanceDemo(eng, f);
        fe.render(eng);
        fe.runGui(eng, gui);
        fe.overlay().fillRect({0, float(eng.screen().height) - 40, float(eng.screen().width), 40},
                              {0, 0, 0, 0.5f});
        fe.overlay().drawText({0, float(eng.screen().height) - 40, float(eng.screen().width), 40},
                              "A banner drawn by the host", 22, {1, 1, 1, 1});
        // Only the last pass hands over a path: with 3 frames, f runs 0, 1, 2 and the shot belongs
        // to f == 2.
        fe.present(f == frames - 1 ? std::filesystem::path(shot) : std::filesystem::path());
    }
    std::printf("%s: %d sprites, %d draw calls\n", shot.c_str(), fe.renderer().stats().sprites,
                fe.renderer().stats().drawCalls);
    return 0;
}
